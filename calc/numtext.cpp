#include "calc/numtext.h"

#include "calc/failure.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace {

char16_t g_separator = u'.';
std::string g_separatorText = ".";

std::string Utf8(char16_t unit) {
    std::string out;
    if (unit < 0x80) {
        out += static_cast<char>(unit);
    } else if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (unit & 0x3F));
    }
    return out;
}

[[noreturn]] void ThrowNotValid(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    throw Failure(std::move(message));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of the decimal integer LDBL_MAX rounds up from: a text of 4933
// digits or decimal exponent 4933 needs a closer look.
constexpr std::int64_t kExtendedDigits = 4933;

bool ExtendedOverflows(const std::string& number) {
    long double v;
    auto r = std::from_chars(number.data(), number.data() + number.size(), v);
    return r.ec == std::errc::result_out_of_range;
}

// |value| as 0.d1 d2 ... x 10^E, first eighteen significant digits.
struct Digits {
    char d[19];
    int count;
    int E;
};

template <class Real> Digits FirstEighteen(Real value) {
    char buf[48];
    auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    Digits g{};
    g.d[0] = buf[0];
    for (int k = 1; k < 18; ++k) g.d[k] = buf[k + 1];
    g.count = 18;
    int exponent = 0;
    std::from_chars(buf + (buf[20] == '+' ? 21 : 20), r.ptr, exponent);
    g.E = exponent + 1;
    return g;
}

// Keeps n digits, rounding half away from zero on the digit string, and
// drops trailing zeros. count == 0 afterwards means nothing is left.
void Round(Digits& g, int n) {
    if (n >= g.count) {
        // nothing to round
    } else if (g.d[n] >= '5') {
        int k = n - 1;
        while (k >= 0 && g.d[k] == '9') --k;
        if (k < 0) {
            g.d[0] = '1';
            g.count = 1;
            g.E += 1;
            return;
        }
        g.d[k] += 1;
        g.count = k + 1;
    } else {
        g.count = n;
    }
    while (g.count > 0 && g.d[g.count - 1] == '0') --g.count;
}

void AppendExponentForm(std::string& out, const Digits& g) {
    out += g.d[0];
    if (g.count > 1) {
        out += g_separatorText;
        out.append(g.d + 1, g.count - 1);
    }
    out += 'E';
    int e = g.E - 1;
    if (e < 0) out += '-';
    out += std::to_string(e < 0 ? -e : e);
}

template <class Real> bool NonFinite(Real value, std::string& out) {
    if (std::isnan(value)) {
        out = "NAN";
    } else if (std::isinf(value)) {
        out = value > 0 ? "INF" : "-INF";
    } else {
        return false;
    }
    return true;
}

template <class Real> std::string General(Real value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    if (value == 0) return "0";
    Digits g = FirstEighteen(value);
    Round(g, 15);
    if (std::signbit(value)) out += '-';
    if (g.E > 15 || g.E < -3) {
        AppendExponentForm(out, g);
    } else if (g.E > 0) {
        for (int k = 0; k < g.E; ++k) out += k < g.count ? g.d[k] : '0';
        if (g.count > g.E) {
            out += g_separatorText;
            out.append(g.d + g.E, g.count - g.E);
        }
    } else {
        out += '0';
        out += g_separatorText;
        out.append(static_cast<std::size_t>(-g.E), '0');
        out.append(g.d, g.count);
    }
    return out;
}

} // namespace

char16_t DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char16_t separator) {
    g_separator = separator;
    g_separatorText = Utf8(separator);
}

void SetDecimalComma() { SetDecimalSeparator(u','); }

double ParseReal(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // Significant digits of the mantissa, leading zeros dropped.
    std::string number;
    std::int64_t fractionDigits = 0;
    bool mantissa = false;
    for (; i < n && IsDigit(text[i]); ++i) {
        mantissa = true;
        if (!number.empty() || text[i] != '0') number += text[i];
    }
    if (text.substr(i, g_separatorText.size()) == g_separatorText) {
        mantissa = true;
        for (i += g_separatorText.size(); i < n && IsDigit(text[i]); ++i) {
            ++fractionDigits;
            if (!number.empty() || text[i] != '0') number += text[i];
        }
    }
    if (!mantissa) ThrowNotValid(text);

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        // Taking digits stops once the exponent reaches 500; a digit left
        // over then fails the end-of-text check below.
        for (; i < n && IsDigit(text[i]) && exponent < 500; ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    while (i < n && text[i] == ' ') ++i;
    if (i != n) ThrowNotValid(text);

    if (number.empty()) return negative ? -0.0 : 0.0;

    const auto digitCount = static_cast<std::int64_t>(number.size());
    const std::int64_t scale = exponent - fractionDigits;
    const std::int64_t magnitude = digitCount + scale; // value = 0.ddd x 10^magnitude

    // Beyond the extended range, whether as the mantissa integer or as the
    // scaled value, the text is not a number.
    if (digitCount > kExtendedDigits || magnitude > kExtendedDigits) ThrowNotValid(text);
    if (digitCount == kExtendedDigits && ExtendedOverflows(number)) ThrowNotValid(text);

    number += 'e';
    number += std::to_string(scale);
    if (magnitude == kExtendedDigits && ExtendedOverflows(number)) ThrowNotValid(text);

    double value = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value);
    if (r.ec == std::errc::result_out_of_range) value = magnitude > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

std::string FormatFixed(double value) {
    std::string out;
    if (NonFinite(value, out)) return out;
    const std::string zero = "0" + g_separatorText + "0";
    if (value == 0) return zero;
    Digits g = FirstEighteen(value);
    int keep = g.E + 1;
    if (keep < 0) return zero;
    if (keep > 10) keep = 10;
    Round(g, keep);
    if (g.count == 0) return zero;
    if (value < 0) out += '-';
    if (g.E > 10) {
        AppendExponentForm(out, g);
        return out;
    }
    if (g.E == 0) {
        out += '0';
    } else {
        for (int k = 0; k < g.E; ++k) out += k < g.count ? g.d[k] : '0';
    }
    out += g_separatorText;
    out += g.E < g.count ? g.d[g.E] : '0';
    return out;
}

std::string FormatGeneral(double value) { return General(value); }

std::string FormatGeneral(long double value) { return General(value); }
