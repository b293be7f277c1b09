#include "calc/numtext.h"

#include "calc/failure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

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

// The least value that rounds past the extended range, LDBL_MAX and half
// its last unit, 2^16384 - 2^16319, as its 4933 decimal digits. Worked out
// here rather than read with the library's long double conversion, which
// some systems' libraries do in double.
const std::string& ExtendedLimitDigits() {
    static const std::string digits = [] {
        // 2^65 - 1 in base 10^9, least significant limb first, doubled 16319 times.
        std::vector<std::uint32_t> n = {419103231, 893488147, 36};
        for (int k = 0; k < 16319; ++k) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : n) {
                const std::uint32_t v = limb * 2 + carry;
                carry = v >= 1'000'000'000u;
                limb = carry ? v - 1'000'000'000u : v;
            }
            if (carry) n.push_back(1);
        }
        std::string out = std::to_string(n.back());
        for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
            const std::string part = std::to_string(*it);
            out.append(9 - part.size(), '0');
            out += part;
        }
        return out;
    }();
    return digits;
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

// A number text taken apart: its sign, the significant digits of the
// mantissa's two runs (leading zeros dropped across both) and the power of
// ten that scales those digits read as one integer.
struct DecimalText {
    bool negative = false;
    std::string_view intRun;
    std::string_view fracRun;
    std::int64_t scale = 0;

    std::int64_t DigitCount() const {
        return static_cast<std::int64_t>(intRun.size() + fracRun.size());
    }
    // The value is 0.ddd x 10^Magnitude().
    std::int64_t Magnitude() const { return DigitCount() + scale; }
    // The k-th significant digit, '0' past the last.
    char DigitAt(std::size_t k) const {
        if (k < intRun.size()) return intRun[k];
        k -= intRun.size();
        return k < fracRun.size() ? fracRun[k] : '0';
    }
};

// Scan: the text from left to right, leading spaces, sign, mantissa,
// exponent and trailing spaces, up to its end; false where it breaks the
// number's layout.
bool Scan(std::string_view text, DecimalText& number) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }

    // The mantissa: a run of integer digits, the separator and a run of
    // fraction digits, either run possibly empty.
    const std::size_t intBegin = i;
    while (i < n && IsDigit(text[i])) ++i;
    std::string_view intRun = text.substr(intBegin, i - intBegin);
    std::string_view fracRun;
    bool separator = false;
    if (text.compare(i, g_separatorText.size(), g_separatorText) == 0) {
        separator = true;
        i += g_separatorText.size();
        const std::size_t fracBegin = i;
        while (i < n && IsDigit(text[i])) ++i;
        fracRun = text.substr(fracBegin, i - fracBegin);
    }
    if (intRun.empty() && !separator) return false;
    const auto fractionDigits = static_cast<std::int64_t>(fracRun.size());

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
    if (i != n) return false;

    // Leading zeros change neither the integer nor its scale.
    intRun.remove_prefix(std::min(intRun.find_first_not_of('0'), intRun.size()));
    if (intRun.empty())
        fracRun.remove_prefix(std::min(fracRun.find_first_not_of('0'), fracRun.size()));
    number.intRun = intRun;
    number.fracRun = fracRun;
    number.scale = exponent - fractionDigits;
    return true;
}

// Range: whether the mantissa's digits, read as one integer, and the scaled
// value both lie within the extended range. At 4933 digits or magnitude
// 4933 the significant digits are compared with the limit's as fractions.
bool WithinExtendedRange(const DecimalText& number) {
    const std::int64_t digitCount = number.DigitCount();
    const std::int64_t magnitude = number.Magnitude();
    if (digitCount > kExtendedDigits || magnitude > kExtendedDigits) return false;
    if (digitCount < kExtendedDigits && magnitude < kExtendedDigits) return true;
    const std::string& limit = ExtendedLimitDigits();
    const std::size_t count = std::max(static_cast<std::size_t>(digitCount), limit.size());
    for (std::size_t k = 0; k < count; ++k) {
        const char a = number.DigitAt(k);
        const char b = k < limit.size() ? limit[k] : '0';
        if (a != b) return a < b;
    }
    return false;
}

// Fast path: an integer of up to 15 digits, below 2^53, scaled by an exact
// power of ten takes one correctly rounded multiplication or division.
// False, leaving magnitude alone, when the number is not of that kind.
bool FastPath(const DecimalText& number, double& magnitude) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::int64_t scale = number.scale;
    if (number.DigitCount() > 15 || scale < -22 || scale > 22) return false;
    std::uint64_t m = 0;
    for (char c : number.intRun) m = m * 10 + static_cast<unsigned>(c - '0');
    for (char c : number.fracRun) m = m * 10 + static_cast<unsigned>(c - '0');
    const double d = static_cast<double>(m);
    magnitude = scale < 0 ? d / kPowers[-scale] : d * kPowers[scale];
    return true;
}

// Exact path: the digits as one integer with a decimal exponent, "ddd" then
// "e-7", read by the library with correct rounding; beyond the double range
// an infinity, below it zero. The magnitude, without the sign.
double ExactPath(const DecimalText& number) {
    char small[128];
    std::string large;
    const std::size_t capacity = static_cast<std::size_t>(number.DigitCount()) + 24;
    char* text = small;
    if (capacity > sizeof small) {
        large.resize(capacity);
        text = large.data();
    }
    char* end = std::copy(number.intRun.begin(), number.intRun.end(), text);
    end = std::copy(number.fracRun.begin(), number.fracRun.end(), end);
    *end++ = 'e';
    end = std::to_chars(end, text + capacity, number.scale).ptr;

    double value = 0;
    auto r = std::from_chars(text, end, value);
    if (r.ec == std::errc::result_out_of_range) value = number.Magnitude() > 0 ? HUGE_VAL : 0.0;
    return value;
}

} // namespace

char16_t DecimalSeparator() { return g_separator; }

void SetDecimalSeparator(char16_t separator) {
    g_separator = separator;
    g_separatorText = Utf8(separator);
}

void SetDecimalComma() { SetDecimalSeparator(u','); }

double ParseReal(std::string_view text) {
    DecimalText number;
    if (!Scan(text, number)) ThrowNotValid(text);
    if (number.DigitCount() == 0) return number.negative ? -0.0 : 0.0;
    if (!WithinExtendedRange(number)) ThrowNotValid(text);
    double value = 0;
    if (!FastPath(number, value)) value = ExactPath(number);
    return number.negative ? -value : value;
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
