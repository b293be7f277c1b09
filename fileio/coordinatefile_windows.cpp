// The traverse file's I/O error codes for GetLastError() values.
#include "fileio/coordinatefile_internal.h"

// The system's codes are the library's; 100, 101 and 106 are the library's
// own and never come from the system.
int RunTimeCode(int osError) { return osError >= 2 && osError <= 5 ? osError : 0; }
