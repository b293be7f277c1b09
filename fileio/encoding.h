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

// Converts UTF-8 text into the named encoding (an iconv name), a stateful
// encoding ending in its initial state. A character the encoding lacks, or a
// malformed byte sequence, is written as "?". Well-formed text into UTF-8 is
// the text itself, not copied. Throws Failure only when iconv does not know
// the encoding.
std::string ConvertFromUtf8(std::string text, const std::string& encoding);
