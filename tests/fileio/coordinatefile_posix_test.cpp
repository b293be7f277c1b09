// The traverse coordinate file on POSIX: errno values as I/O messages, and
// the path limit counted in UTF-16 units, not bytes.
#include "fileio/coordinatefile.h"

#include "support/savers.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

using savers::kSavers;
using savers::SaveBy;

TEST(CoordinateFile, OperatingSystemErrorsAsIoMessages) {
    struct Case {
        int error;
        const char* message;
    } cases[] = {
        {ENOENT, "Invalid file name - /a/%s%d"},
        {ENOTDIR, "Invalid file name - /a/%s%d"},
        {ENAMETOOLONG, "Invalid file name - /a/%s%d"},
        {EMFILE, "Too many open files"},
        {ENFILE, "Too many open files"},
        {EACCES, "File access denied"},
        {EPERM, "File access denied"},
        {EROFS, "File access denied"},
        {EISDIR, "File access denied"},
        {ENOSPC, "Disk full"},
        {EDQUOT, "Disk full"},
        // Numbers that happen to be codes of the table keep their own text.
        {EIO, "I/O error 5"},
        {EINTR, "I/O error 4"},
        {ENETUNREACH, "I/O error 101"},
        {EFBIG, "I/O error 27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(IoErrorMessage(c.error, "/a/%s%d"), c.message);
    }
}

// A path of exactly `units` characters below `dir`, its folders created.
std::string PathOfLength(const std::string& dir, std::size_t units) {
    std::string path = dir;
    char fill = 'a';
    while (path.size() < units) {
        if (path.size() != dir.size()) std::filesystem::create_directory(path);
        const std::size_t left = units - path.size() - 1;
        path += '/' + std::string(std::min<std::size_t>(left, 200), fill++);
    }
    return path;
}
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += text;
    return out;
}

TEST(CoordinateFile, PathLengthCountsUtf16Units) {
    TempDir dir;
    // Two bytes for each Cyrillic letter, names within 255 bytes.
    std::string cyrillic = dir.Path() + '/' + Repeat("ж", 120);
    std::filesystem::create_directory(cyrillic);
    cyrillic += '/';
    while (Utf16Length(cyrillic) < 250) cyrillic += "ж";
    cyrillic += ".txt";
    // 63 four-byte characters are 126 UTF-16 units in 252 bytes.
    const std::string astral = Repeat("\U0001F600", 63);
    std::filesystem::create_directory(dir / astral);
    struct Case {
        const char* name;
        std::string path;
        std::size_t units;
        bool refused;
    } cases[] = {
        {"259 characters", PathOfLength(dir.Path(), 259), 259, false},
        {"260 characters", PathOfLength(dir.Path(), 260), 260, true},
        {"Cyrillic, more bytes than characters", cyrillic, 254, false},
        {"surrogate pairs count twice", dir / (astral + '/' + astral), dir.Path().size() + 2 + 252,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16Length(c.path), c.units);
        // An existing file shows that a refused path is not even opened.
        ASSERT_EQ(::access(std::filesystem::path(c.path).parent_path().c_str(), W_OK), 0);
        WriteBytes(c.path, "old");
        ASSERT_EQ(ReadBytes(c.path), "old");
        EXPECT_EQ(SaveBy(kSavers[0], c.path, {"1 2"}),
                  c.refused ? "Invalid file name - " + c.path : "");
        EXPECT_EQ(ReadBytes(c.path), c.refused ? "old" : "1 2\r\n");
    }
}

} // namespace
