// The levelling log file on Windows: the code page's own substitutes, and
// the log saved in the ANSI code page that the locale gives.
#include "fileio/logfile.h"

#include "fileio/encoding.h"
#include "support/log_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace logs;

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

} // namespace
