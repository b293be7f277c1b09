#include "fileio/coordinatefile.h"

#include "calc/failure.h"
#include "fileio/coordinatefile_internal.h"
#include "fileio/path.h"
#include "fileio/writer.h"

namespace {

std::string InvalidFileName(std::string_view path) {
    return "Invalid file name - " + std::string(path);
}

// The run-time library's message for one of its I/O error codes.
std::string RunTimeMessage(int code, std::string_view path) {
    switch (code) {
    case 2:
        return "The specified file was not found";
    case 3:
        return InvalidFileName(path);
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

} // namespace

std::string IoErrorMessage(int osError, std::string_view path) {
    const int code = RunTimeCode(osError);
    return code ? RunTimeMessage(code, path) : "I/O error " + std::to_string(osError);
}

void WriteCoordinateFile(const std::string& path, const std::vector<std::string>& lines) {
    if (Utf16Length(path) > MaxPathLength || path.find('\0') != std::string::npos)
        throw Failure(InvalidFileName(path));
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // Others may read the file while it is open; every step fails with its
    // own error's message.
    if (const WriteError error = ReplaceFile(path, bytes, Sharing::Read))
        throw Failure(IoErrorMessage(error.error, path));
}
