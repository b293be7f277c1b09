// The system's 8-bit text encoding and conversion into it.
#pragma once

#include <string>
#include <string_view>

// The locale's codeset (LC_CTYPE as set now), the plain ASCII of the C and
// POSIX locales taken as UTF-8; UTF-8 as well when iconv does not know it.
std::string SystemEncoding();
// The encoding that stands for a codeset name as nl_langinfo reports it.
std::string EncodingForCodeset(std::string_view codeset);

bool IsUtf8(std::string_view encoding);
// EF BB BF for UTF-8, nothing for any other encoding.
std::string Preamble(std::string_view encoding);

// Converts UTF-8 text into the named encoding (an iconv name). A character
// the encoding lacks, or a malformed byte sequence, is written as "?".
// Throws Failure only when iconv does not know the encoding.
std::string ConvertFromUtf8(std::string_view text, const std::string& encoding);

// The same conversion piece by piece, the encoding's state kept between
// pieces; each piece holds whole characters.
class TextConverter {
public:
    // Throws Failure when iconv does not know the encoding.
    explicit TextConverter(const std::string& encoding);
    ~TextConverter();
    TextConverter(const TextConverter&) = delete;
    TextConverter& operator=(const TextConverter&) = delete;

    // Appends the piece, converted, to `out`.
    void Convert(std::string_view utf8, std::string& out);
    // The piece converted: the piece itself when it needs no change, else
    // `scratch` holding the conversion.
    std::string_view Converted(std::string_view utf8, std::string& scratch);
    // Appends what takes a stateful encoding back to its initial state.
    void Finish(std::string& out);

private:
    void Substitute(std::string& out);

    void* cd_;
    bool utf8_;
};
