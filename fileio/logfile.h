// The levelling log file: the log's lines as one text in the system's
// encoding, written afresh on every save.
#pragma once

#include <string>
#include <vector>

// Makes the lines (UTF-8), joined by CR LF with none after the last and
// converted to `encoding`, the content of the file at `path`; the UTF-8
// byte-order mark goes first when that encoding is UTF-8. Throws Failure
// "Cannot create file "<path>". <system error text>" when the file cannot
// be opened, and "Stream write error" when writing it fails; an unknown
// encoding is refused before the file is touched.
void WriteLogFile(const std::string& path, const std::string& encoding,
                  const std::vector<std::string>& lines);
// The same with the lines already joined by CR LF into `text`.
void WriteLogFileText(const std::string& path, const std::string& encoding, std::string text);
