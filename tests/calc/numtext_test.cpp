#include "calc/numtext.h"

#include "calc/failure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

class NumText : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalComma(); }
};

std::string MessageOf(const std::string& text) {
    try {
        ParseReal(text);
    } catch (const Failure& e) {
        return e.Message();
    }
    return "(accepted)";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(NumText, ParseRealAcceptedTexts) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"7020153,8", 7020153.8},
        {"  33,4747  ", 33.4747},
        {"+5", 5},
        {"-0,5", -0.5},
        {"5,", 5},
        {",5", 0.5},
        {",", 0},
        {"007", 7},
        {"1E3", 1000},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1E003", 1000},
        {"2,5e-2", 0.025},
        {"1E", 1},
        {"1E-", 1},
        {"1E400", kInf},
        {"-1E400", -kInf},
        {"1E-400", 0},
        {"1E500", kInf},
        {"1E0499", kInf},
        {"4,9E-324", 4.9e-324},
        {"0,1", 0.1},
        {"1234567890123456789", 1234567890123456789.0},
        {"9007199254740993", 9007199254740993.0},
        {"0,000000000000000000000000000001E30", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseReal(c.text), c.value);
    }
}

TEST_F(NumText, ParseRealSignedZero) {
    for (const char* text : {"-0", "-,", "-0,000", "-1E-400"}) {
        SCOPED_TRACE(text);
        double v = ParseReal(text);
        EXPECT_EQ(v, 0.0);
        EXPECT_TRUE(std::signbit(v));
    }
    EXPECT_FALSE(std::signbit(ParseReal("0")));
}

TEST_F(NumText, ParseRealRejectsWithTextVerbatim) {
    const std::string nbsp = "\xC2\xA0";
    const char* texts[] = {
        "7020153.8", "",        "   ",  "1 000",  "- 5",      "5-",       "--5",     "1,5,5", "E5",
        "0x10",      "INF",     "NAN",  "1E5000", "\t5",      "5\t",      "1E-5000", "abc",   "+",
        "-",         "1,2E3,4", "1E 3", "%s%n",   "<b>1</b>", "\xD9\xA3", // Arabic-Indic three
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageOf(text),
                  std::string("'") + text + "' is not a valid floating point value");
    }
    for (const std::string& text : {nbsp + "5", "5" + nbsp, std::string("1\0002", 3)}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MessageOf(text), "'" + text + "' is not a valid floating point value");
    }
}

TEST_F(NumText, ParseRealExtendedRangeLimit) {
    // Within the 80-bit range the double overflows to infinity; beyond it the
    // text is not a number.
    EXPECT_EQ(ParseReal("1E4000"), kInf);
    EXPECT_EQ(ParseReal("1,1E4932"), kInf);
    EXPECT_EQ(ParseReal("-1,1E4932"), -kInf);
    EXPECT_EQ(MessageOf("1,2E4932"), "'1,2E4932' is not a valid floating point value");
    EXPECT_EQ(MessageOf("1E4933"), "'1E4933' is not a valid floating point value");

    // A mantissa integer beyond the range is invalid even when scaled down.
    const std::string huge = "1" + std::string(4933, '0') + "E-4999";
    EXPECT_NE(MessageOf(huge), "(accepted)");
    const std::string big = "1" + std::string(4931, '0') + "E-4999";
    EXPECT_EQ(ParseReal(big), 1e-68);
    // Leading zeros are not part of the integer's size.
    EXPECT_EQ(ParseReal(std::string(6000, '0') + "5"), 5);
    EXPECT_EQ(ParseReal("0," + std::string(6000, '0') + "5"), 0.0);
    // Ten thousand digits read as one integer: beyond the range.
    const std::string digits(10000, '7');
    EXPECT_EQ(MessageOf(digits), "'" + digits + "' is not a valid floating point value");
}

TEST_F(NumText, ParseRealReadsTheCurrentSeparator) {
    SetDecimalSeparator(u'.');
    EXPECT_EQ(ParseReal("2.5"), 2.5);
    EXPECT_NE(MessageOf("2,5"), "(accepted)");
    SetDecimalComma();
    EXPECT_EQ(ParseReal("2,5"), 2.5);
    EXPECT_NE(MessageOf("2.5"), "(accepted)");
}

TEST_F(NumText, FormatFixedTable) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {7020153.8, "7020153,8"},
        {8522105, "8522105,0"},
        {7020153.85, "7020153,8"},
        {0.25, "0,3"},
        {-0.25, "-0,3"},
        {1.05, "1,1"},
        {0.95, "0,9"},
        {99.95, "100,0"},
        {0.05, "0,1"},
        {-0.05, "-0,1"},
        {0.04, "0,0"},
        {-0.04, "0,0"},
        {0.0, "0,0"},
        {-0.0, "0,0"},
        {0.00001, "0,0"},
        {123456789.06, "123456789,1"},
        {1234567890.25, "1234567890,0"},
        {1234567890.6, "1234567891,0"},
        {9999999999.4, "9999999999,0"},
        {9999999999.5, "1E10"},
        {12345678901.2, "1,23456789E10"},
        {-1.5e12, "-1,5E12"},
        {1e20, "1E20"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
        {-kNaN, "NAN"},
        {8443938.75, "8443938,8"},
        {4623629.9525283, "4623630,0"},
        {0.5, "0,5"},
        {5e-324, "0,0"},
        {-9.223372036854775808e18, "-9,223372037E18"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value), c.text);
    }
}

TEST_F(NumText, FormatGeneralTable) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {472, "472"},
        {472.5, "472,5"},
        {-2.5, "-2,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {-1.25e-10, "-1,25E-10"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},
        {999999999999999.9, "1E15"},
        {1e15, "1E15"},
        {1234567890123456, "1,23456789012346E15"},
        {1e100, "1E100"},
        {kInf, "INF"},
        {-kInf, "-INF"},
        {kNaN, "NAN"},
        {-9.223372036854775808e18, "-9,22337203685478E18"},
        {617.597, "617,597"},
        {5e-324, "4,94065645841247E-324"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatGeneral(c.value), c.text);
    }
}

TEST_F(NumText, FormatGeneralExtended) {
    // 145.597 + 472 carried with a 64-bit significand still shows as typed.
    EXPECT_EQ(FormatGeneral(145.597L + 472), "617,597");
    EXPECT_EQ(FormatGeneral(static_cast<long double>(ParseReal("145,597")) + 472.0L), "617,597");
    EXPECT_EQ(FormatGeneral(1.0L / 3), "0,333333333333333");
    EXPECT_EQ(FormatGeneral(-0.0L), "0");
    EXPECT_EQ(FormatGeneral(1e4000L), "1E4000");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::infinity()), "INF");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST_F(NumText, FormattersWriteTheCurrentSeparator) {
    SetDecimalSeparator(u'.');
    EXPECT_EQ(FormatFixed(2.25), "2.3");
    EXPECT_EQ(FormatGeneral(-1.25e-10), "-1.25E-10");
    SetDecimalComma();
}

TEST_F(NumText, AngleFactors) {
    EXPECT_EQ(PiDiv180, 3.14159265358979323846 / 180);
    EXPECT_EQ(D180DivPi, 180 / 3.14159265358979323846);
}

} // namespace
