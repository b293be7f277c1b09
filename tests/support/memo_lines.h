// The memo's lines one by one, as the tests compare them.
#pragma once

#include "platform/memo.h"

#include <string>
#include <vector>

// A line holds no line feed: typing or pasting one starts a new block.
inline std::vector<std::string> Lines(const QPlainTextEdit* memo) {
    const std::string text = Text(memo, "\n");
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.substr(from));
    return lines;
}
