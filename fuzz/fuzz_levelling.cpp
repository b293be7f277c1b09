// The levelling station on any five doubles: no fault, every result formats,
// and Pr keeps its contract: a whole number or -2^63, the mean rounded half
// to even when that lies in the signed 64-bit range, and a zero is +0.
#include "calc/levelling.h"
#include "calc/numtext.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long double kTwo63 = 9223372036854775808.0L;

bool Same(long double a, long double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double in[5] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    const double Otm = in[0], Hz_ch = in[1], Hz_kr = in[2], Hp_ch = in[3], Hp_kr = in[4];
    const LevellingStation s = ComputeLevellingStation(Otm, Hz_ch, Hz_kr, Hp_ch, Hp_kr);

    if (!Same(s.Pr_ch, Hz_ch - Hp_ch) || !Same(s.Pr_kr, Hz_kr - Hp_kr)) std::abort();
    if (!std::isfinite(s.Pr) || std::trunc(s.Pr) != s.Pr) std::abort();
    if (s.Pr == 0 && std::signbit(s.Pr)) std::abort();

    // The mean with a 64-bit significand, rounded by the hardware's own
    // nearest-even rule rather than by the code under test.
    const long double mean = (static_cast<long double>(s.Pr_ch) + s.Pr_kr) / 2;
    std::fesetround(FE_TONEAREST);
    const long double whole = std::nearbyint(mean);
    if (whole >= -kTwo63 && whole < kTwo63) {
        if (s.Pr != static_cast<double>(whole)) std::abort();
    } else if (s.Pr != -static_cast<double>(kTwo63)) {
        std::abort(); // NaN, infinite or out of range
    }
    if (!Same(s.Otm_new, static_cast<long double>(Otm) + s.Pr)) std::abort();

    for (double v : {s.Pr_ch, s.Pr_kr, s.Pr, Otm}) FormatFixed(v);
    FormatGeneral(s.Pr);
    FormatGeneral(s.Otm_new);
    return 0;
}
