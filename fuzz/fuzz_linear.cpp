// Linear intersection on any six doubles: no fault, and every result formats.
#include "calc/linear.h"
#include "calc/numtext.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double in[6] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    const LinearIntersection p =
        ComputeLinearIntersection(in[0], in[1], in[2], in[3], in[4], in[5]);
    for (double v : {p.x, p.y, p.x10, p.y10}) FormatFixed(v);
    return 0;
}
