// The formatters on any double and any 80-bit value: never fail, write only
// the characters of their grammar, and what they write reads back close to
// the value.
#include "calc/failure.h"
#include "calc/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void CheckCharacters(const std::string& text) {
    if (text.empty()) std::abort();
    if (text == "NAN" || text == "INF" || text == "-INF") return;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != ',' && c != '-' && c != 'E') std::abort();
}

void CheckReadsBack(const std::string& text, long double value, long double relative,
                    long double absolute) {
    if (!std::isfinite(value)) return;
    double back = 0;
    try {
        back = ParseReal(text);
    } catch (const Failure&) {
        std::abort();
    }
    if (std::isinf(back)) return; // an extended value beyond the double range
    const long double error = std::fabs(static_cast<long double>(back) - value);
    if (error > absolute && error > relative * std::fabs(value)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDecimalComma();
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        const std::string fixed = FormatFixed(v), general = FormatGeneral(v);
        CheckCharacters(fixed);
        CheckCharacters(general);
        if (fixed.find(',') == std::string::npos && fixed.find('E') == std::string::npos &&
            std::isfinite(v))
            std::abort(); // fixed form always has its one decimal
        CheckReadsBack(fixed, v, 1e-9L, 0.05L + 1e-9L * std::fabs(v));
        CheckReadsBack(general, v, 1e-14L, 0);
    }
    if (size >= 10) {
        long double x = 0;
        std::memcpy(&x, data, 10);
        const std::string general = FormatGeneral(x);
        CheckCharacters(general);
        if (std::fabs(x) < 1e300L && std::fabs(x) > 1e-300L) CheckReadsBack(general, x, 1e-14L, 0);
    }
    return 0;
}
