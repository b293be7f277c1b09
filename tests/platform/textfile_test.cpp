#include "platform/textfile.h"

#include "calc/failure.h"
#include "platform/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const std::string kTwoLines = "4623630,0 8622929,2\r\n4623241,9 8622007,6\r\n";

// Writes the lines and closes; the first failure's message, tagged with the
// step it came from.
std::string Save(const std::string& path, const std::vector<std::string>& lines) {
    std::string step = "open";
    try {
        TextFile file(path);
        step = "write";
        for (const std::string& line : lines) file.WriteLine(line);
        step = "close";
        file.Close();
    } catch (const Failure& e) {
        return step + ": " + e.Message();
    }
    return "";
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

// Rows of three parts of every length, so that lines end, and break across
// the buffer, at every offset; one part is longer than the buffer.
TEST(TextFile, LinesOfPartsAcrossTheBuffer) {
    TempDir dir;
    const std::string path = dir / "parts.txt";
    std::string expected;
    {
        TextFile file(path);
        for (int k = 0; k < 20000; ++k) {
            const std::string x(k % 23, char('a' + k % 26)), y(k % 7, 'y');
            file.WriteLine(x, " ", y);
            expected += x + " " + y + "\r\n";
        }
        const std::string longPart(200000, 'z');
        file.WriteLine("1", longPart, "2");
        expected += "1" + longPart + "2\r\n";
        file.Close();
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(TextFile, LinesEndInCrLfAndReplaceTheOldContent) {
    TempDir dir;
    const std::string path = dir / "1.txt";
    EXPECT_EQ(Save(path, {"4623630,0 8622929,2", "4623241,9 8622007,6"}), "");
    EXPECT_EQ(ReadBytes(path), kTwoLines);

    WriteBytes(path, std::string(1000, 'z'));
    EXPECT_EQ(Save(path, {"NAN NAN"}), "");
    EXPECT_EQ(ReadBytes(path), "NAN NAN\r\n");

    EXPECT_EQ(Save(path, {}), "");
    EXPECT_TRUE(Exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    // Far more than one buffer's worth.
    std::vector<std::string> many(5000, "4623630,0 8622929,2");
    many.back() = "-INF INF";
    EXPECT_EQ(Save(path, many), "");
    EXPECT_EQ(ReadBytes(path), Repeat("4623630,0 8622929,2\r\n", 4999) + "-INF INF\r\n");
}

TEST(TextFile, OperatingSystemErrorsAsIoMessages) {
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

TEST(TextFile, FailuresOfRealFiles) {
    TempDir dir;
    WriteBytes(dir / "plain.txt", "x");
    std::filesystem::create_directory(dir / "folder");
    // 200 Cyrillic letters: within 259 characters, but 400 bytes for one name.
    std::string longName;
    for (int k = 0; k < 200; ++k) longName += "ж";
    struct Case {
        const char* name;
        std::string path;
        std::string failure;
    } cases[] = {
        {"missing folder", dir / "%s%d missing/1.txt",
         "open: Invalid file name - " + (dir / "%s%d missing/1.txt")},
        {"file as a folder", dir / "plain.txt/1.txt",
         "open: Invalid file name - " + (dir / "plain.txt/1.txt")},
        {"name too long", dir / longName, "open: Invalid file name - " + (dir / longName)},
        {"folder in place of the file", dir / "folder", "open: File access denied"},
        {"refused by the system", "/proc/sys/kernel/ostype", "open: File access denied"},
        // The line waits in the buffer: only closing finds the full disk.
        {"full disk", "/dev/full", "close: Disk full"},
        {"device error", "/proc/version", "close: I/O error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Save(c.path, {"4623630,0 8622929,2"}), c.failure);
    }
    EXPECT_EQ(ReadBytes(dir / "plain.txt"), "x");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
}

TEST(TextFile, FullDiskWhileTheBufferFills) {
    std::vector<std::string> many(5000, "4623630,0 8622929,2");
    EXPECT_EQ(Save("/dev/full", many), "write: Disk full");
}

TEST(TextFile, TooManyOpenFiles) {
    // UBSan checks an object's type the first time through a pipe, which it
    // cannot open without a descriptor: let it meet Failure beforehand.
    TempDir dir;
    ASSERT_NE(Save(dir / "missing/1.txt", {}), "");
    // The next descriptor lies at the limit.
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(next, 0);
    ::close(next);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::string failure;
    try {
        TextFile file(dir / "1.txt");
    } catch (const Failure& e) {
        // Restored first: the sanitizers' runtime needs descriptors of its own.
        ::setrlimit(RLIMIT_NOFILE, &old);
        failure = e.Message();
    }
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_EQ(failure, "Too many open files");
}

TEST(TextFile, ReadOnlyFileKeepsItsContent) {
    PrivateTmpfs tmpfs;
    if (!tmpfs.Unavailable().empty()) GTEST_SKIP() << tmpfs.Unavailable();
    ASSERT_TRUE(tmpfs.MakeImmutable("immutable.txt", "old content\r\n"));
    EXPECT_EQ(Save(tmpfs / "immutable.txt", {"1 2"}), "open: File access denied");
    EXPECT_EQ(ReadBytes(tmpfs / "immutable.txt"), "old content\r\n");

    WriteBytes(tmpfs / "1.txt", "old content\r\n");
    ASSERT_TRUE(tmpfs.MakeReadOnly());
    EXPECT_EQ(Save(tmpfs / "1.txt", {"1 2"}), "open: File access denied");
    EXPECT_EQ(ReadBytes(tmpfs / "1.txt"), "old content\r\n");
    EXPECT_EQ(Save(tmpfs / "new.txt", {}), "open: File access denied");
}

TEST(TextFile, PathLengthCountsUtf16Units) {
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
        EXPECT_EQ(Save(c.path, {"1 2"}), c.refused ? "open: Invalid file name - " + c.path : "");
        EXPECT_EQ(ReadBytes(c.path), c.refused ? "old" : "1 2\r\n");
    }
}

} // namespace
