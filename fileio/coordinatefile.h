// The traverse coordinate file: one line per point, each followed by CR LF,
// with the run-time library's I/O error messages.
#pragma once

#include "fileio/path.h"

#include <string>
#include <string_view>
#include <vector>

// Makes the lines, each followed by CR LF, the content of the file at `path`
// (UTF-8). The lines are ASCII and go out as they are. Throws Failure with
// IoErrorMessage's text; a path of more than MaxPathLength UTF-16 units, or
// one holding a NUL, is refused as an invalid file name before the file is
// touched.
void WriteCoordinateFile(const std::string& path, const std::vector<std::string>& lines);

// The I/O error message for an operating-system error (errno, or
// GetLastError() on Windows); `path` stands in the message of code 3.
std::string IoErrorMessage(int osError, std::string_view path);
