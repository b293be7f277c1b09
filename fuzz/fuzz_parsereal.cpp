// ParseReal on any bytes: it returns a value or raises the conversion error
// with the text verbatim; an accepted text matches the number grammar and
// reads back the same as the C library reads it.
#include "calc/failure.h"
#include "calc/numtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The grammar, written out independently of the parser: spaces, sign,
// digits, optional comma and digits, optional exponent, spaces.
bool Matches(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    bool comma = i < t.size() && t[i] == ',';
    if (comma) {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (!comma && digits == 0) return false;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    return i == t.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetDecimalComma();
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    try {
        value = ParseReal(text);
    } catch (const Failure& e) {
        if (e.Message() != "'" + text + "' is not a valid floating point value") std::abort();
        return 0;
    }
    if (!Matches(text)) std::abort();
    // Short texts of ordinary size read as strtod reads the same digits.
    if (size < 40 && text.find_first_of("eE") == std::string::npos) {
        std::string c = text;
        for (char& ch : c)
            if (ch == ',') ch = '.';
        const double want = std::strtod(c.c_str(), nullptr);
        if (std::memcmp(&want, &value, sizeof value) != 0 && !(want == 0 && value == 0))
            std::abort();
    }
    return 0;
}
