// Resection on any eleven doubles: no fault, and every result formats.
#include "calc/numtext.h"
#include "calc/resection.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double in[11] = {};
    std::memcpy(in, data, size < sizeof in ? size : sizeof in);
    const Resection r = ComputeResection(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7],
                                         in[8], in[9], in[10]);
    for (double v : {r.xp1, r.yp1, r.yp2, r.xp2, r.yp3, r.yp4}) FormatFixed(v);
    return 0;
}
