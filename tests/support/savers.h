// The two saves side by side for the real-file tests of each system: what
// each writes, and the message a failure shows.
#pragma once

#include "calc/failure.h"
#include "fileio/coordinatefile.h"
#include "fileio/logfile.h"

#include <string>
#include <vector>

namespace savers {

using Lines = std::vector<std::string>;

inline void SaveTraverse(const std::string& path, const Lines& lines) {
    WriteCoordinateFile(path, lines);
}
inline std::string TraverseBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

inline void SaveLog(const std::string& path, const Lines& lines) {
    WriteLogFile(path, "UTF-8", lines);
}
inline std::string LogBytes(const Lines& lines) {
    std::string bytes = "\xEF\xBB\xBF";
    for (std::size_t k = 0; k < lines.size(); ++k) bytes += (k > 0 ? "\r\n" : "") + lines[k];
    return bytes;
}

struct Saver {
    const char* name;
    void (*save)(const std::string& path, const Lines& lines);
    std::string (*bytes)(const Lines& lines); // what a successful save leaves
};
const Saver kSavers[] = {
    {"traverse", SaveTraverse, TraverseBytes},
    {"log", SaveLog, LogBytes},
};

// What each save shows for one failure; empty for a save that succeeds.
struct Shown {
    std::string traverse, log;
    const std::string& Of(const Saver& s) const { return s.save == SaveTraverse ? traverse : log; }
};

const Lines kRows = {"4623630,0 8622929,2", "4623241,9 8622007,6"};

// The failure's message; empty for a save that succeeds.
inline std::string SaveBy(const Saver& s, const std::string& path, const Lines& lines = kRows) {
    try {
        s.save(path, lines);
    } catch (const Failure& e) {
        return e.Message();
    }
    return "";
}

} // namespace savers
