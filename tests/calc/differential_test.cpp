// The number conversions against independent computations on many random
// values: the C library's correctly rounded reading, and digits taken from
// the exact decimal expansion of each double.
#include "calc/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCases = 1'000'000;

// Exact decimal digits of |value| (no leading or trailing zeros) and the
// position of the decimal point: |value| = 0.digits x 10^point.
struct Exact {
    std::string digits;
    int point = 0;
};

// Little-endian base 10^9 big integer, just enough for the expansion.
using Big = std::vector<std::uint32_t>;

void Multiply(Big& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : n) {
        std::uint64_t v = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(v % 1'000'000'000);
        carry = v / 1'000'000'000;
    }
    while (carry) {
        n.push_back(static_cast<std::uint32_t>(carry % 1'000'000'000));
        carry /= 1'000'000'000;
    }
}

std::string ToDecimal(const Big& n) {
    std::string out = std::to_string(n.back());
    for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
        std::string part = std::to_string(*it);
        out += std::string(9 - part.size(), '0') + part;
    }
    return out;
}

Exact ExpandExactly(double value) {
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // |value| = mantissa x 2^(exponent - 64), mantissa an integer.
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    int twos = exponent - 64;
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++twos;
    }
    Big n{static_cast<std::uint32_t>(mantissa % 1'000'000'000),
          static_cast<std::uint32_t>(mantissa / 1'000'000'000 % 1'000'000'000),
          static_cast<std::uint32_t>(mantissa / 1'000'000'000'000'000'000)};
    while (n.size() > 1 && n.back() == 0) n.pop_back();
    int tens = 0;
    if (twos >= 0) {
        for (int k = 0; k < twos; ++k) Multiply(n, 2);
    } else {
        // m / 2^k = m * 5^k / 10^k
        for (int k = 0; k < -twos; ++k) Multiply(n, 5);
        tens = twos;
    }
    Exact e;
    e.digits = ToDecimal(n);
    e.point = static_cast<int>(e.digits.size()) + tens;
    while (!e.digits.empty() && e.digits.back() == '0') e.digits.pop_back();
    return e;
}

// Rounds a digit string to `keep` digits, halves away from zero; a carry out
// of the first digit raises the point. Trailing zeros are dropped.
void RoundDigits(std::string& digits, int& point, int keep) {
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (static_cast<int>(digits.size()) > keep) {
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[k];
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string Exponent(const std::string& digits, int point, bool negative) {
    std::string out = negative ? "-" : "";
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "," + digits.substr(1);
    return out + "E" + std::to_string(point - 1);
}

std::string ReferenceFixed(double value) {
    Exact e = ExpandExactly(value);
    RoundDigits(e.digits, e.point, 18);
    if (e.point + 1 < 0) return "0,0";
    RoundDigits(e.digits, e.point, std::min(e.point + 1, 10));
    if (e.digits.empty()) return "0,0";
    if (e.point > 10) return Exponent(e.digits, e.point, value < 0);
    std::string padded = e.digits + std::string(12, '0');
    std::string integer = e.point == 0 ? "0" : padded.substr(0, e.point);
    return (value < 0 ? "-" : "") + integer + "," + padded.substr(e.point, 1);
}

std::string ReferenceGeneral(double value) {
    Exact e = ExpandExactly(value);
    RoundDigits(e.digits, e.point, 18);
    RoundDigits(e.digits, e.point, 15);
    const std::string sign = value < 0 ? "-" : "";
    if (e.point > 15 || e.point < -3) return Exponent(e.digits, e.point, value < 0);
    if (e.point > 0) {
        std::string padded = e.digits + std::string(16, '0');
        std::string out = sign + padded.substr(0, e.point);
        if (static_cast<int>(e.digits.size()) > e.point) out += "," + e.digits.substr(e.point);
        return out;
    }
    return sign + "0," + std::string(-e.point, '0') + e.digits;
}

// Doubles over the ranges the windows show, with the thresholds of both
// formats and values one step either side of the rounding boundaries.
double RandomDouble(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    std::uniform_int_distribution<int> power(-25, 25);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::bernoulli_distribution negative(0.5);
    double v = 0;
    switch (kind(rng)) {
    case 0: { // any finite double
        do {
            std::uint64_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
        } while (!std::isfinite(v) || v == 0);
        return v;
    }
    case 1: { // a short decimal with a final 5: halfway at the kept digit
        std::uniform_int_distribution<std::int64_t> mantissa(1, 99'999'999'999);
        v = (mantissa(rng) * 10 + 5) * std::pow(10.0, power(rng) - 6);
        break;
    }
    case 2: { // near the thresholds 10^10, 10^15, 10^-4
        const double edges[] = {1e10, 1e15, 1e-4,         1e-5,
                                1e16, 1e11, 9999999999.5, 999999999999999.5};
        std::uniform_int_distribution<int> pick(0, 7), steps(-4, 4);
        v = edges[pick(rng)];
        for (int s = steps(rng); s != 0; s += s > 0 ? -1 : 1)
            v = std::nextafter(v, s > 0 ? HUGE_VAL : 0.0);
        break;
    }
    case 3: { // values with 17 to 19 significant digits: 18th-digit ties
        std::uniform_int_distribution<std::int64_t> m(1'000'000'000'000'000, 1'100'000'000'000'000);
        v = static_cast<double>(m(rng)) / 8;
        break;
    }
    default:
        v = unit(rng) * std::pow(10.0, power(rng));
    }
    return negative(rng) ? -v : v;
}

TEST(Differential, FormatsAgainstTheExactExpansion) {
    SetDecimalComma();
    std::mt19937_64 rng(20261215);
    int failures = 0;
    for (int k = 0; k < kCases && failures < 10; ++k) {
        const double v = RandomDouble(rng);
        const std::string fixed = FormatFixed(v), general = FormatGeneral(v);
        const std::string wantFixed = ReferenceFixed(v), wantGeneral = ReferenceGeneral(v);
        if (fixed != wantFixed || general != wantGeneral) {
            ++failures;
            ADD_FAILURE() << std::hexfloat << v << ": fixed " << fixed << " want " << wantFixed
                          << ", general " << general << " want " << wantGeneral;
        }
    }
}

TEST(Differential, ParseRealAgainstStrtod) {
    SetDecimalComma();
    std::mt19937_64 rng(4732);
    std::uniform_int_distribution<int> digitCount(1, 19), digit(0, 9), exponent(-330, 330);
    std::uniform_int_distribution<int> form(0, 3);
    std::bernoulli_distribution coin(0.5);
    int failures = 0;
    for (int k = 0; k < kCases && failures < 10; ++k) {
        std::string digits;
        const int n = digitCount(rng);
        for (int d = 0; d < n; ++d) digits += static_cast<char>('0' + digit(rng));
        std::uniform_int_distribution<int> split(0, n);
        const int point = split(rng);
        const int e = form(rng) == 0 ? 0 : exponent(rng);
        const bool negative = coin(rng);

        std::string text = negative ? "-" : (coin(rng) ? "+" : "");
        text += digits.substr(0, point) + "," + digits.substr(point);
        if (e != 0 || coin(rng)) text += (coin(rng) ? "E" : "e") + std::to_string(e);
        std::string c = (negative ? "-" : "") + digits.substr(0, point) + "." +
                        digits.substr(point) + "e" + std::to_string(e);
        const double want = std::strtod(c.c_str(), nullptr);
        const double got = ParseReal(text);
        if (std::memcmp(&got, &want, sizeof got) != 0) {
            ++failures;
            ADD_FAILURE() << text << ": " << std::hexfloat << got << " want " << want;
        }
    }
}

} // namespace
