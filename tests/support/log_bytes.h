// What a levelling log file holds for a log: the lines joined by CR LF, none
// after the last, in the encoding, after the UTF-8 mark under UTF-8.
#pragma once

#include "fileio/encoding.h"

#include <string>
#include <vector>

inline std::string LogFileBytes(const std::vector<std::string>& lines,
                                const std::string& encoding) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    return Preamble(encoding) + ConvertFromUtf8(text, encoding);
}
