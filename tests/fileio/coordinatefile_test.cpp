// The traverse coordinate file's own rules: CR LF after every line, the
// I/O error messages, the path length limit.
#include "fileio/coordinatefile.h"

#include "calc/failure.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The failure's message; empty for a save that succeeds.
std::string Save(const std::string& path, const std::vector<std::string>& lines) {
    try {
        WriteCoordinateFile(path, lines);
    } catch (const Failure& e) {
        return e.Message();
    }
    return "";
}

#ifndef _WIN32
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
#endif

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
        EXPECT_EQ(Save(path, c.lines), "");
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"1.txt"});
}

TEST(CoordinateFile, OperatingSystemErrorsAsIoMessages) {
    struct Case {
        int error;
        const char* message;
    } cases[] = {
#ifdef _WIN32
        // GetLastError() codes: the table's own, and every other in figures.
        {ERROR_FILE_NOT_FOUND, "The specified file was not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid file name - /a/%s%d"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_ACCESS_DENIED, "File access denied"},
        {ERROR_SHARING_VIOLATION, "I/O error 32"},
        {ERROR_DISK_FULL, "I/O error 112"},
        {ERROR_HANDLE_DISK_FULL, "I/O error 39"},
        {ERROR_INVALID_NAME, "I/O error 123"},
        {ERROR_INVALID_FUNCTION, "I/O error 1"},
        // The run-time library's own codes never come from the system.
        {100, "I/O error 100"},
        {101, "I/O error 101"},
        {106, "I/O error 106"},
#else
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
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(IoErrorMessage(c.error, "/a/%s%d"), c.message);
    }
}

#ifndef _WIN32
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
        EXPECT_EQ(Save(c.path, {"1 2"}), c.refused ? "Invalid file name - " + c.path : "");
        EXPECT_EQ(ReadBytes(c.path), c.refused ? "old" : "1 2\r\n");
    }
}
#endif

} // namespace
