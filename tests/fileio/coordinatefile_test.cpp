// The traverse coordinate file's own rules: CR LF after every line, and the
// old content replaced. Each system's I/O error codes are in
// coordinatefile_posix_test.cpp and coordinatefile_windows_test.cpp.
#include "fileio/coordinatefile.h"

#include "support/savers.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using savers::kSavers;
using savers::SaveBy;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

TEST(CoordinateFile, LinesEndInCrLfAndReplaceTheOldContent) {
    TempDir dir;
    const std::string path = dir / "1.txt";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string bytes;
    } cases[] = {
        {"two legs",
         {"4623630,0 8622929,2", "4623241,9 8622007,6"},
         "4623630,0 8622929,2\r\n4623241,9 8622007,6\r\n"},
        {"not finite", {"NAN NAN", "-INF INF"}, "NAN NAN\r\n-INF INF\r\n"},
        {"no points", {}, ""},
        {"an empty row", {"", "1 "}, "\r\n1 \r\n"},
        {"many points", std::vector<std::string>(50000, "4623630,0 8622929,2"),
         Repeat("4623630,0 8622929,2\r\n", 50000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, std::string(100000, 'z'));
        EXPECT_EQ(SaveBy(kSavers[0], path, c.lines), "");
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"1.txt"});
}

} // namespace
