// The levelling log file: the log's lines as one text in the system's
// encoding, written afresh on every save.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lines joined by CR LF, none after the last, converted to `encoding`
// and preceded by the UTF-8 byte-order mark when that encoding is UTF-8.
std::string LogFileBytes(const std::vector<std::string>& lines, const std::string& encoding);

// Creates the file or empties an existing one, then writes `bytes`; every
// step is checked through close. Throws Failure "Cannot create file
// "<path>". <system error text>" (nothing written) or "Stream write error".
void WriteNewFile(const std::string& path, std::string_view bytes);

// Both, in the system's encoding.
void SaveLogFile(const std::string& path, const std::vector<std::string>& lines);
