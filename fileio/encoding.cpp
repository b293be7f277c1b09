// The encoding rules that every system shares: the names of UTF-8, the
// byte-order mark, the check for well-formed UTF-8.
#include "fileio/encoding.h"

#include "calc/failure.h"
#include "fileio/encoding_internal.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

bool IsAscii(std::string_view codeset) {
    for (std::string_view name : {"ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        if (EqualsIgnoringCase(codeset, name)) return true;
    return false;
}

} // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

// ASCII is checked 32 bytes, then eight, at a time.
bool IsWellFormedUtf8(std::string_view text) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        std::uint64_t eight[4];
        if (end - p >= 32 && (std::memcpy(eight, p, 32),
                              ((eight[0] | eight[1] | eight[2] | eight[3]) & kHighBits) == 0)) {
            p += 32;
            continue;
        }
        if (end - p >= 8 && (std::memcpy(eight, p, 8), (eight[0] & kHighBits) == 0)) {
            p += 8;
            continue;
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::ptrdiff_t length;
        char32_t code, least;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p < length) return false;
        for (std::ptrdiff_t k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            code = code << 6 | (p[k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += length;
    }
    return true;
}

void UnknownEncoding(const std::string& encoding) {
    std::string message = "Unknown text encoding ";
    message += encoding;
    throw Failure(std::move(message));
}

std::string EncodingForCodeset(std::string_view codeset) {
    if (codeset.empty() || IsAscii(codeset)) return "UTF-8";
    return std::string(codeset);
}

bool IsUtf8(std::string_view encoding) {
    // CP65001 is UTF-8 as a Windows code page.
    for (std::string_view name : {"UTF-8", "UTF8", "CP65001"})
        if (EqualsIgnoringCase(encoding, name)) return true;
    return false;
}

std::string Preamble(std::string_view encoding) {
    return IsUtf8(encoding) ? std::string("\xEF\xBB\xBF") : std::string();
}
