#include "platform/encoding.h"

#include "calc/failure.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <cstring>
#include <vector>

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

    std::string Convert(std::string_view text) {
        std::string out;
        std::vector<char> buffer(4096);
        char* in = const_cast<char*>(text.data());
        std::size_t inLeft = text.size();
        while (inLeft > 0) {
            char* to = buffer.data();
            std::size_t toLeft = buffer.size();
            const std::size_t r = iconv(cd_, &in, &inLeft, &to, &toLeft);
            const int error = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer.data(), buffer.size() - toLeft);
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
        // Return to the initial shift state of a stateful encoding.
        char* to = buffer.data();
        std::size_t toLeft = buffer.size();
        iconv(cd_, nullptr, nullptr, &to, &toLeft);
        out.append(buffer.data(), buffer.size() - toLeft);
        return out;
    }

private:
    // "?" in the target encoding, through the same conversion.
    void Substitute(std::string& out) {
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

std::string ConvertFromUtf8(std::string_view text, const std::string& encoding) {
    return Converter(encoding).Convert(text);
}
