// The path rule of the saves: how long a path may be when it is handed to the
// operating system, counted as Windows counts it.
#pragma once

#include <cstddef>
#include <string_view>

// The longest path that is handed to the operating system, in UTF-16 units.
inline constexpr std::size_t MaxPathLength = 259;
// The UTF-16 units of a UTF-8 text.
std::size_t Utf16Length(std::string_view utf8);
