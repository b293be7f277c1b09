// Forward intersection on any six doubles: no fault, and every result formats.
#include "calc/forward.h"
#include "calc/numtext.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double in[6] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    const ForwardIntersection p =
        ComputeForwardIntersection(in[0], in[1], in[2], in[3], in[4], in[5]);
    FormatFixed(p.xp);
    FormatFixed(p.yp);
    return 0;
}
