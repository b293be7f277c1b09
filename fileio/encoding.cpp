#include "fileio/encoding.h"

#include "calc/failure.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[k]) != lower(b[k])) return false;
    }
    return true;
}

bool IsAscii(std::string_view codeset) {
    for (std::string_view name : {"ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        if (EqualsIgnoringCase(codeset, name)) return true;
    return false;
}

bool IconvKnows(const std::string& encoding) {
    iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    return true;
}

// Bytes of the character at the start of `text`: the lead byte and the
// continuation bytes that belong to it, a stray byte alone.
std::size_t CharacterLength(const char* text, std::size_t size) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t length = 1;
    while (length < wanted && length < size &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return length;
}

// Well-formed UTF-8 as iconv reads it: shortest forms only, no surrogates,
// nothing above U+10FFFF. ASCII is checked 32 bytes, then eight, at a time.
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

// An iconv descriptor from UTF-8, closed with its scope.
class Converter {
public:
    explicit Converter(const std::string& encoding) : cd_(iconv_open(encoding.c_str(), "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            std::string message = "Unknown text encoding ";
            message += encoding;
            throw Failure(std::move(message));
        }
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Appends the text, converted, to `out`.
    void Convert(std::string_view text, std::string& out) {
        char buffer[16384];
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t r = iconv(cd_, &in, &inLeft, &to, &toLeft);
            const int error = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, sizeof buffer - toLeft);
            if (error == EILSEQ || error == EINVAL) {
                // The character stays unconverted: write the substitute, skip it.
                const std::size_t skip = CharacterLength(in, inLeft);
                in += skip;
                inLeft -= skip;
                Substitute(out);
            } else if (error != 0 && error != E2BIG) {
                throw Failure(std::strerror(error));
            }
        }
    }

    // Appends what takes a stateful encoding back to its initial state.
    void Finish(std::string& out) {
        char buffer[64];
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &to, &toLeft);
        out.append(buffer, sizeof buffer - toLeft);
    }

private:
    void Substitute(std::string& out) {
        // "?" in the target encoding, through the same conversion.
        char mark[] = "?";
        char* in = mark;
        std::size_t inLeft = 1;
        char bytes[16];
        char* to = bytes;
        std::size_t toLeft = sizeof bytes;
        if (iconv(cd_, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1))
            out += '?';
        else
            out.append(bytes, sizeof bytes - toLeft);
    }

    iconv_t cd_;
};

} // namespace

std::string EncodingForCodeset(std::string_view codeset) {
    if (codeset.empty() || IsAscii(codeset)) return "UTF-8";
    return std::string(codeset);
}

std::string SystemEncoding() {
    std::string encoding = EncodingForCodeset(nl_langinfo(CODESET));
    return IconvKnows(encoding) ? encoding : "UTF-8";
}

bool IsUtf8(std::string_view encoding) {
    return EqualsIgnoringCase(encoding, "UTF-8") || EqualsIgnoringCase(encoding, "UTF8");
}

std::string Preamble(std::string_view encoding) {
    return IsUtf8(encoding) ? std::string("\xEF\xBB\xBF") : std::string();
}

std::string ConvertFromUtf8(std::string text, const std::string& encoding) {
    // An unknown encoding is refused even for a text that needs no change.
    Converter converter(encoding);
    // Well-formed UTF-8 into UTF-8 comes out as it went in.
    if (IsUtf8(encoding) && IsWellFormedUtf8(text)) return text;
    std::string out;
    converter.Convert(text, out);
    converter.Finish(out);
    return out;
}
