#include "fileio/encoding.h"

#include "calc/failure.h"
#include "support/locale_guard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const std::string kHeader = "№ст №пик назад веред выч сред отметка";

std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

const std::string kCp1251Header =
    Bytes({0xB9, 0xF1, 0xF2, 0x20, 0xB9, 0xEF, 0xE8, 0xEA, 0x20, 0xED, 0xE0, 0xE7, 0xE0,
           0xE4, 0x20, 0xE2, 0xE5, 0xF0, 0xE5, 0xE4, 0x20, 0xE2, 0xFB, 0xF7, 0x20, 0xF1,
           0xF0, 0xE5, 0xE4, 0x20, 0xEE, 0xF2, 0xEC, 0xE5, 0xF2, 0xEA, 0xE0});
// KOI8-R has no numero sign: what stands at 0 and 4 is the substitute.
const std::string kKoi8rHeader =
    Bytes({0x3F, 0xD3, 0xD4, 0x20, 0x3F, 0xD0, 0xC9, 0xCB, 0x20, 0xCE, 0xC1, 0xDA, 0xC1,
           0xC4, 0x20, 0xD7, 0xC5, 0xD2, 0xC5, 0xC4, 0x20, 0xD7, 0xD9, 0xDE, 0x20, 0xD3,
           0xD2, 0xC5, 0xC4, 0x20, 0xCF, 0xD4, 0xCD, 0xC5, 0xD4, 0xCB, 0xC1});

// What a malformed sequence into UTF-8 becomes: iconv's "?" substitute, or
// the U+FFFD of Windows' conversion.
#ifdef _WIN32
const std::string kMalformed = "\xEF\xBF\xBD";
#else
const std::string kMalformed = "?";
#endif

#ifndef _WIN32

// iconv's names and substitute, and the locale's codeset.
TEST(Encoding, HeaderLineInEachEncoding) {
    const std::string& cp1251 = kCp1251Header;
    const std::string& koi8r = kKoi8rHeader;
    struct Case {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"CP1251", cp1251},
        {"WINDOWS-1251", cp1251},
        {"KOI8-R", koi8r},
        {"UTF-8", kHeader},
        {"ANSI_X3.4-1968", "??? ???? ????? ????? ??? ???? ???????"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(ConvertFromUtf8(kHeader, c.encoding), c.bytes);
    }
    EXPECT_EQ(cp1251.size(), 37u);
}

TEST(Encoding, MissingCharactersAndBadSequencesBecomeOneQuestionMarkEach) {
    struct Case {
        const char* name;
        std::string text;
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"euro in CP1251", "a€b😀c", "CP1251",
         "a\x88"
         "b?c"},
        {"euro and emoji in KOI8-R", "a€b😀c", "KOI8-R", "a?b?c"},
        {"emoji in ASCII", "😀😀", "ASCII", "??"},
        {"stray byte",
         "a\xFF"
         "b",
         "CP1251", "a?b"},
        {"cut sequence before ASCII", "\xE2\x82z", "CP1251", "?z"},
        {"cut sequence at the end", "a\xD0", "UTF-8", "a?"},
        {"no-break space kept",
         "1\xC2\xA0"
         "2",
         "CP1251",
         "1\xA0"
         "2"},
        {"embedded NUL kept", std::string("a\0b", 3), "CP1251", std::string("a\0b", 3)},
        {"empty", "", "KOI8-R", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertFromUtf8(c.text, c.encoding), c.bytes);
    }
}

TEST(Encoding, TextLongerThanOneBuffer) {
    std::string text;
    for (int k = 0; k < 20000; ++k) text += k % 1000 == 999 ? "№" : "ж";
    const std::string bytes = ConvertFromUtf8(text, "KOI8-R");
    ASSERT_EQ(bytes.size(), 20000u);
    for (std::size_t k = 0; k < bytes.size(); ++k)
        ASSERT_EQ(bytes[k], k % 1000 == 999 ? '?' : '\xD6') << k;
}

TEST(Encoding, Utf8IntoUtf8KeepsWhatIconvKeeps) {
    const std::string a(1000, 'a'), b(1000, 'b');
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"last two-byte, three-byte and four-byte forms", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
         "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"first forms", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
         "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80"},
        {"around the surrogates", "\xED\x9F\xBF\xEE\x80\x80", "\xED\x9F\xBF\xEE\x80\x80"},
        {"a surrogate",
         "a\xED\xA0\x80"
         "b",
         "a?b"},
        {"overlong forms", "\xC0\x80\xE0\x80\x80\xF0\x80\x80\x80", "???"},
        // iconv reads the old 31-bit forms as they were.
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
        {"a stray byte amid long ASCII", a + "\xFF" + b, a + "?" + b},
        {"a cut sequence after long ASCII", a + "\xE2\x82", a + "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertFromUtf8(c.text, "UTF-8"), c.bytes);
    }
}

TEST(Encoding, StatefulEncodingEndsInItsInitialState) {
    struct Case {
        const char* name;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"shift back before ASCII", "a日本b", "a\x1b$BF|K\\\x1b(Bb"},
        {"shift back at the end", "a日本", "a\x1b$BF|K\\\x1b(B"},
        {"no shift for ASCII", "ab", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertFromUtf8(c.text, "ISO-2022-JP"), c.bytes);
    }
}

TEST(Encoding, SystemEncodingFollowsTheCurrentLocale) {
    for (const char* locale : {"C", "POSIX", "C.UTF-8"}) {
        SCOPED_TRACE(locale);
        LocaleGuard guard(LC_CTYPE, locale);
        ASSERT_TRUE(guard.ok());
        EXPECT_EQ(SystemEncoding(), "UTF-8");
    }
}

#else

// Windows' code pages and their own substitutes.
TEST(Encoding, HeaderLineInEachCodePage) {
    struct Case {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"CP1251", kCp1251Header}, {"cp1251", kCp1251Header}, {"WINDOWS-1251", kCp1251Header},
        {"CP65001", kHeader},      {"UTF-8", kHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(ConvertFromUtf8(kHeader, c.encoding), c.bytes);
    }
    // KOI8-R's code page takes its own substitute for the numero sign: one
    // byte, the same both times.
    std::string koi8r = ConvertFromUtf8(kHeader, "CP20866");
    ASSERT_EQ(koi8r.size(), kKoi8rHeader.size());
    EXPECT_EQ(koi8r[0], koi8r[4]);
    EXPECT_GT(koi8r[0], '\0');
    koi8r[0] = koi8r[4] = '?';
    EXPECT_EQ(koi8r, kKoi8rHeader);
}

TEST(Encoding, CodePageSubstitutesWhatItLacks) {
    struct Case {
        const char* name;
        std::string text;
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"euro in CP1251", "a€b", "CP1251",
         "a\x88"
         "b"},
        {"euro in CP1252", "a€b", "CP1252",
         "a\x80"
         "b"},
        // U+FFFD first, which the code page lacks.
        {"stray byte",
         "a\xFF"
         "b",
         "CP1251", "a?b"},
        {"cut sequence before ASCII", "\xE2\x82z", "CP1251", "?z"},
        {"no-break space kept",
         "1\xC2\xA0"
         "2",
         "CP1251",
         "1\xA0"
         "2"},
        {"embedded NUL kept", std::string("a\0b", 3), "CP1251", std::string("a\0b", 3)},
        {"empty", "", "CP20866", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConvertFromUtf8(c.text, c.encoding), c.bytes);
    }
    // A character beyond the basic plane: the default character, for each of
    // its two UTF-16 units or for the pair.
    const std::string emoji = ConvertFromUtf8("a😀c", "CP1251");
    ASSERT_GE(emoji.size(), 3u);
    EXPECT_EQ(emoji.front(), 'a');
    EXPECT_EQ(emoji.back(), 'c');
    EXPECT_EQ(emoji.substr(1, emoji.size() - 2), std::string(emoji.size() - 2, '?'));
}

// The text goes through in pieces: characters that straddle a piece's end
// come out whole.
TEST(Encoding, TextLongerThanOnePiece) {
    std::string text = "a";
    for (int k = 0; k < 600000; ++k) text += "ж";
    EXPECT_EQ(ConvertFromUtf8(text, "CP1251"), "a" + std::string(600000, '\xE6'));

    // Into UTF-8 through the conversion: the stray byte at the end forces it.
    std::string emoji = "a";
    for (int k = 0; k < 300000; ++k) emoji += "😀";
    EXPECT_EQ(ConvertFromUtf8(emoji + "\xFF", "UTF-8"), emoji + kMalformed);
}

TEST(Encoding, SystemEncodingIsTheAnsiCodePage) {
    const std::string encoding = SystemEncoding();
    EXPECT_NO_THROW(ConvertFromUtf8(kHeader, encoding));
    // The mark goes first only when the ANSI code page is UTF-8.
    EXPECT_EQ(Preamble(encoding), GetACP() == CP_UTF8 ? "\xEF\xBB\xBF" : "");
    const char* expected = std::getenv("GEOCALC_ANSI_ENCODING");
    if (!expected) GTEST_SKIP() << "GEOCALC_ANSI_ENCODING names the encoding the locale gives";
    EXPECT_EQ(encoding, expected);
}

#endif

// ASCII is skipped in blocks: a stray byte is found wherever a block puts it.
TEST(Encoding, StrayByteAtEveryOffsetOfTheBlocks) {
    for (std::size_t at = 0; at < 70; ++at) {
        SCOPED_TRACE(at);
        std::string text(70, 'a');
        text[at] = '\xFF';
        EXPECT_EQ(ConvertFromUtf8(text, "UTF-8"),
                  std::string(at, 'a') + kMalformed + std::string(69 - at, 'a'));
    }
}

TEST(Encoding, UnknownEncodingIsRefused) {
    std::vector<const char*> names = {"NO-SUCH-ENCODING"};
#ifdef _WIN32
    // Code page names that name none, or only the process's own.
    names.insert(names.end(), {"CP", "CP99999", "CP1251x", "CP0", "CP3", "WINDOWS-", "KOI8-R"});
#endif
    for (const char* name : names) {
        for (const char* text : {"a", "", "\xFF"}) {
            SCOPED_TRACE(std::string(name) + ", " + text);
            EXPECT_THROW(ConvertFromUtf8(text, name), Failure);
        }
    }
}

TEST(Encoding, CodesetAndMark) {
    struct Case {
        const char* codeset;
        const char* encoding;
        bool mark;
    } cases[] = {
        {"ANSI_X3.4-1968", "UTF-8", true}, {"ASCII", "UTF-8", true},
        {"UTF-8", "UTF-8", true},          {"CP1251", "CP1251", false},
        {"KOI8-R", "KOI8-R", false},       {"ISO-8859-5", "ISO-8859-5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codeset);
        EXPECT_EQ(EncodingForCodeset(c.codeset), c.encoding);
        EXPECT_EQ(Preamble(EncodingForCodeset(c.codeset)), c.mark ? "\xEF\xBB\xBF" : "");
    }
    EXPECT_EQ(Preamble("utf8"), "\xEF\xBB\xBF");
}

TEST(Encoding, Utf8ByEachOfItsNames) {
    for (const char* name : {"UTF-8", "utf-8", "UTF8", "utf8", "CP65001", "cp65001"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsUtf8(name));
        EXPECT_EQ(Preamble(name), "\xEF\xBB\xBF");
        EXPECT_EQ(ConvertFromUtf8(kHeader, name), kHeader);
        EXPECT_EQ(ConvertFromUtf8("a\xFF", name), "a" + kMalformed);
    }
    for (const char* name : {"CP1251", "UTF-16", "UTF-8 ", "CP6500", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsUtf8(name));
        EXPECT_EQ(Preamble(name), "");
    }
}

} // namespace
