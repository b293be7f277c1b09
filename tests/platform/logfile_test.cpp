#include "platform/logfile.h"

#include "calc/failure.h"
#include "platform/locale_guard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kHeader = "№ст №пик назад веред выч сред отметка";

// The log after the first press with the initial fields.
const std::vector<std::string> kFirstStation = {
    kHeader,
    std::string(13, ' ') + "1" + std::string(5, ' ') + "1352" + std::string(13, ' ') + "474,0" +
        std::string(11, ' ') + "145,6",
    "1" + std::string(18, ' ') + "6036" + std::string(21, ' ') + "472,0",
    std::string(13, ' ') + "2" + std::string(15, ' ') + "878" + std::string(5, ' ') + "471,0" +
        std::string(11, ' ') + "617,597",
    std::string(30, ' ') + "5565",
};

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string FailureOf(const std::string& path, std::string_view bytes) {
    try {
        WriteNewFile(path, bytes);
    } catch (const Failure& e) {
        return e.Message();
    }
    return "no failure";
}

TEST(LogFileText, LinesJoinedByCrLfNoneAfterTheLast) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string bytes;
    } cases[] = {
        {"no lines", {}, ""},
        {"one empty line", {""}, ""},
        {"one line", {"abc"}, "abc"},
        {"empty last line", {"abc", ""}, "abc\r\n"},
        {"empty first line", {"", "abc"}, "\r\nabc"},
        {"two empty lines", {"", ""}, "\r\n"},
        {"spaces kept", {"  a  ", " "}, "  a  \r\n "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LogFileBytes(c.lines, "CP1251"), c.bytes);
        EXPECT_EQ(LogFileBytes(c.lines, "UTF-8"), "\xEF\xBB\xBF" + c.bytes);
    }
}

TEST(LogFileText, WorkedLogInCp1251AndUtf8) {
    std::string bytes = LogFileBytes({kHeader}, "CP1251");
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes.substr(0, 4), "\xB9\xF1\xF2\x20");

    bytes = LogFileBytes(kFirstStation, "CP1251");
    EXPECT_EQ(bytes.size(), 245u);
    EXPECT_EQ(bytes.substr(37, 2), "\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "  5565");

    bytes = LogFileBytes(kFirstStation, "UTF-8");
    EXPECT_EQ(bytes.size(), 281u);
    EXPECT_EQ(bytes.substr(0, 3 + 70 + 2), "\xEF\xBB\xBF" + kHeader + "\r\n");
    std::string joined = kFirstStation[0];
    for (std::size_t k = 1; k < kFirstStation.size(); ++k) joined += "\r\n" + kFirstStation[k];
    EXPECT_EQ(bytes.substr(3), joined);
}

class LogFileWrite : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(LogFileWrite, CreatesAndReplacesWithoutTrace) {
    const std::string path = Path("poligon.txt");
    WriteNewFile(path, "new\r\ntext");
    EXPECT_EQ(ReadFile(path), "new\r\ntext");
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string(10000, 'x');
    }
    WriteNewFile(path, "short");
    EXPECT_EQ(ReadFile(path), "short");
    WriteNewFile(path, "");
    EXPECT_EQ(ReadFile(path), "");
}

TEST_F(LogFileWrite, CannotCreateNamesThePathAndTheSystemText) {
    const std::string fifo = Path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    WriteNewFile(Path("file"), "");
    struct Case {
        std::string path;
        const char* text;
    } cases[] = {
        {Path("missing/poligon.txt"), "No such file or directory"},
        {Path("%s%n %d/poligon.txt"), "No such file or directory"},
        {dir.path().toStdString(), "Is a directory"},
        {Path("file/poligon.txt"), "Not a directory"},
        // A FIFO nobody reads fails at once instead of blocking the window.
        {fifo, "No such device or address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FailureOf(c.path, "text"), "Cannot create file \"" + c.path + "\". " + c.text);
    }
    EXPECT_FALSE(ReadFile(Path("poligon.txt")));
}

TEST_F(LogFileWrite, SystemTextIsNotTranslated) {
    const char* savedLanguage = std::getenv("LANGUAGE");
    const std::optional<std::string> language =
        savedLanguage ? std::optional<std::string>(savedLanguage) : std::nullopt;
    setenv("LANGUAGE", "ru", 1);
    std::string translated, message;
    {
        LocaleGuard messages(LC_MESSAGES, "C.UTF-8");
        LocaleGuard ctype(LC_CTYPE, "C.UTF-8");
        translated = std::strerror(ENOENT);
        message = FailureOf(Path("missing/a.txt"), "");
    }
    if (language)
        setenv("LANGUAGE", language->c_str(), 1);
    else
        unsetenv("LANGUAGE");
    if (translated == "No such file or directory") GTEST_SKIP() << "no Russian system messages";
    EXPECT_EQ(message,
              "Cannot create file \"" + Path("missing/a.txt") + "\". No such file or directory");
}

TEST_F(LogFileWrite, TextWrittenAsItComesIsTheWholeLogConverted) {
    // Longer than the file's buffer, with characters KOI8-R lacks.
    std::vector<std::string> lines = kFirstStation;
    for (int k = 0; k < 3000; ++k) lines.push_back("€ " + kFirstStation[k % 4 + 1]);
    const std::string path = Path("poligon.txt");
    for (const char* encoding : {"UTF-8", "CP1251", "KOI8-R"}) {
        SCOPED_TRACE(encoding);
        // One piece per line and break, then one character per piece.
        WriteLogFile(path, encoding, [&lines](const auto& piece) {
            for (std::size_t k = 0; k < lines.size(); ++k) {
                if (k > 0) piece("\r\n");
                piece(lines[k]);
            }
        });
        EXPECT_EQ(ReadFile(path), LogFileBytes(lines, encoding));
        WriteLogFile(path, encoding, [](const auto& piece) {
            for (const char* c : {"№", "с", "т", " ", "1", "\r", "\n", "€"}) piece(c);
        });
        EXPECT_EQ(ReadFile(path), LogFileBytes({"№ст 1", "€"}, encoding));
        WriteLogFile(path, encoding, [](const auto&) {});
        EXPECT_EQ(ReadFile(path), LogFileBytes({}, encoding));
    }
    // An unknown encoding is refused before the file is touched.
    const std::string other = Path("other.txt");
    EXPECT_THROW(WriteLogFile(other, "NO-SUCH-ENCODING", [](const auto& piece) { piece("a"); }),
                 Failure);
    EXPECT_FALSE(ReadFile(other));
}

TEST_F(LogFileWrite, FullDeviceIsAStreamWriteError) {
    EXPECT_EQ(FailureOf("/dev/full", "text"), "Stream write error");
    // A device that cannot sync is no failure in itself.
    EXPECT_EQ(FailureOf("/dev/null", "text"), "no failure");
}

} // namespace
