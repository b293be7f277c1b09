// The levelling log file's own rules: lines joined by CR LF, the encoding
// and its mark, the system's error text untranslated.
#include "fileio/logfile.h"

#include "calc/failure.h"
#include "calc/layout.h"
#include "calc/levelling.h"
#include "calc/numtext.h"
#include "fileio/encoding.h"
#include "support/locale_guard.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kHeader = LevellingLogHeader;
const std::string kMark = "\xEF\xBB\xBF";

// The log after the first press with the initial fields, under the decimal
// comma.
std::vector<std::string> FirstStationLog() {
    SetDecimalComma();
    std::vector<std::string> log = {kHeader};
    for (const std::string& line :
         StationLogLines(1, {"1352", "6036", "878", "5565"}, 145.597,
                         ComputeLevellingStation(145.597, 1352, 6036, 878, 5565), "617,597"))
        log.push_back(line);
    return log;
}

// The file's bytes after saving `lines`, over an existing longer file.
std::string Saved(const std::vector<std::string>& lines, const std::string& encoding) {
    TempDir dir;
    const std::string path = dir / "poligon.txt";
    WriteBytes(path, std::string(10000, 'x'));
    WriteLogFile(path, encoding, lines);
    return ReadBytes(path);
}

TEST(LogFile, LinesJoinedByCrLfNoneAfterTheLast) {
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
        EXPECT_EQ(Saved(c.lines, "CP1251"), c.bytes);
        EXPECT_EQ(Saved(c.lines, "UTF-8"), kMark + c.bytes);
    }
}

TEST(LogFile, WorkedLogInCp1251AndUtf8) {
    std::string bytes = Saved({kHeader}, "CP1251");
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes.substr(0, 4), "\xB9\xF1\xF2\x20");

    bytes = Saved(FirstStationLog(), "CP1251");
    EXPECT_EQ(bytes.size(), 245u);
    EXPECT_EQ(bytes.substr(37, 2), "\r\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "  5565");

    bytes = Saved(FirstStationLog(), "UTF-8");
    EXPECT_EQ(bytes.size(), 281u);
    EXPECT_EQ(bytes.substr(0, 3 + 70 + 2), kMark + kHeader + "\r\n");
    const std::vector<std::string> log = FirstStationLog();
    std::string joined = log[0];
    for (std::size_t k = 1; k < log.size(); ++k) joined += "\r\n" + log[k];
    EXPECT_EQ(bytes.substr(3), joined);
}

#ifndef _WIN32
TEST(LogFile, CharactersTheEncodingLacksAreSubstituted) {
    // Far more than one conversion buffer.
    std::vector<std::string> lines(20000, "€ ж");
    lines.push_back("№");
    std::string koi8r;
    for (int k = 0; k < 20000; ++k) koi8r += k == 0 ? "? \xD6" : "\r\n? \xD6";
    koi8r += "\r\n?";
    EXPECT_EQ(Saved(lines, "KOI8-R"), koi8r);
    EXPECT_EQ(Saved({"a€b", "\xFF"}, "CP1251"), "a\x88"
                                                "b\r\n?");
    // Malformed UTF-8 into UTF-8 is no exception.
    EXPECT_EQ(Saved({"a\xFF"
                     "b"},
                    "UTF-8"),
              kMark + "a?b");
}
#else
TEST(LogFile, CharactersTheCodePageLacksAreSubstituted) {
    // Far more than one conversion piece; KOI8-R's code page lacks the euro
    // and the numero sign.
    const std::string euro = ConvertFromUtf8("€", "CP20866");
    const std::string numero = ConvertFromUtf8("№", "CP20866");
    ASSERT_EQ(euro.size(), 1u);
    ASSERT_EQ(numero.size(), 1u);
    std::vector<std::string> lines(200000, "€ ж");
    lines.push_back("№");
    std::string koi8r;
    for (int k = 0; k < 200000; ++k) koi8r += (k == 0 ? "" : "\r\n") + euro + " \xD6";
    koi8r += "\r\n" + numero;
    EXPECT_EQ(Saved(lines, "CP20866"), koi8r);
    EXPECT_EQ(Saved({"a€b", "\xFF"}, "CP1251"), "a\x88"
                                                "b\r\n?");
    // Malformed UTF-8 into UTF-8 is no exception.
    EXPECT_EQ(Saved({"a\xFF"
                     "b"},
                    "CP65001"),
              kMark + "a\xEF\xBF\xBD"
                      "b");
}
#endif

TEST(LogFile, MarkOnlyUnderUtf8) {
    struct Case {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        // clang-format off
        {"UTF-8",        kMark + kHeader},
        {"utf8",         kMark + kHeader},
        {"CP65001",      kMark + kHeader},
        {"CP1251",       "\xB9\xF1\xF2\x20"},
        {"WINDOWS-1251", "\xB9\xF1\xF2\x20"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(Saved({kHeader}, c.encoding).substr(0, c.bytes.size()), c.bytes);
    }
}

TEST(LogFile, UnknownEncodingIsRefusedBeforeTheFileIsTouched) {
    TempDir dir;
    WriteBytes(dir / "old.txt", "old");
    for (const char* name : {"old.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        std::string message;
        try {
            WriteLogFile(dir / name, "NO-SUCH-ENCODING", {"a"});
        } catch (const Failure& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, "Unknown text encoding NO-SUCH-ENCODING");
    }
    EXPECT_EQ(ReadBytes(dir / "old.txt"), "old");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"old.txt"});
}

#ifndef _WIN32
TEST(LogFile, SystemTextIsNotTranslated) {
    TempDir dir;
    const char* savedLanguage = std::getenv("LANGUAGE");
    const std::optional<std::string> language =
        savedLanguage ? std::optional<std::string>(savedLanguage) : std::nullopt;
    setenv("LANGUAGE", "ru", 1);
    std::string translated, message;
    {
        LocaleGuard messages(LC_MESSAGES, "C.UTF-8");
        LocaleGuard ctype(LC_CTYPE, "C.UTF-8");
        translated = std::strerror(ENOENT);
        try {
            WriteLogFile(dir / "missing/a.txt", "UTF-8", {});
        } catch (const Failure& e) {
            message = e.Message();
        }
    }
    if (language)
        setenv("LANGUAGE", language->c_str(), 1);
    else
        unsetenv("LANGUAGE");
    if (translated == "No such file or directory") GTEST_SKIP() << "no Russian system messages";
    EXPECT_EQ(message,
              "Cannot create file \"" + (dir / "missing/a.txt") + "\". No such file or directory");
}
#endif

#ifdef _WIN32
// Run under a locale with GEOCALC_ANSI_ENCODING naming the code page it gives.
TEST(LogFile, SavedInTheAnsiCodePage) {
    const char* named = std::getenv("GEOCALC_ANSI_ENCODING");
    if (!named) GTEST_SKIP() << "GEOCALC_ANSI_ENCODING names the encoding the locale gives";
    EXPECT_EQ(Saved(FirstStationLog(), SystemEncoding()), Saved(FirstStationLog(), named));
    if (std::string(named) != "CP1251") return;
    const std::string bytes = Saved({kHeader}, SystemEncoding());
    EXPECT_EQ(bytes.size(), 37u);
    EXPECT_EQ(bytes.substr(0, 4), "\xB9\xF1\xF2\x20");
    EXPECT_EQ(Saved(FirstStationLog(), SystemEncoding()).size(), 245u);
}
#endif

} // namespace
