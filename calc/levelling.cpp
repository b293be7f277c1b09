#include "calc/levelling.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr long double kTwo63 = 9223372036854775808.0L;

// Half to even, whatever the floating-point rounding mode; the range is
// checked before converting, so the conversion is always defined.
std::int64_t RoundToInt64(long double mean) {
    long double whole = std::round(mean); // halves away from zero
    // Exact difference: whole and mean lie within a factor of two.
    if (std::fabs(mean - whole) == 0.5L) whole = 2 * std::round(mean / 2);
    // A NaN fails both comparisons.
    if (!(whole >= -kTwo63 && whole < kTwo63)) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(whole);
}

} // namespace

LevellingStation ComputeLevellingStation(double Otm, double Hz_ch, double Hz_kr, double Hp_ch,
                                         double Hp_kr) {
    const double Pr_ch = Hz_ch - Hp_ch;
    const double Pr_kr = Hz_kr - Hp_kr;
    const long double mean = (static_cast<long double>(Pr_ch) + Pr_kr) / 2;
    // An integer zero converts to +0, so -0.5 gives +0 here.
    const double Pr = static_cast<double>(RoundToInt64(mean));
    const long double Otm_new = static_cast<long double>(Otm) + Pr;
    return {Pr_ch, Pr_kr, Pr, Otm_new};
}
