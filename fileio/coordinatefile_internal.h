// What coordinatefile.cpp takes from each system's table of errors
// (coordinatefile_posix.cpp, coordinatefile_windows.cpp).
#pragma once

// The run-time library's I/O error code for an operating-system error; 0
// where the error keeps its own number.
int RunTimeCode(int osError);
