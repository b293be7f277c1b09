// The traverse coordinate file on Windows: GetLastError() codes as I/O
// messages.
#include "fileio/coordinatefile.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(CoordinateFile, OperatingSystemErrorsAsIoMessages) {
    struct Case {
        int error;
        const char* message;
    } cases[] = {
        // GetLastError() codes: the table's own, and every other in figures.
        {ERROR_FILE_NOT_FOUND, "The specified file was not found"},
        {ERROR_PATH_NOT_FOUND, "Invalid file name - /a/%s%d"},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
        {ERROR_ACCESS_DENIED, "File access denied"},
        {ERROR_SHARING_VIOLATION, "I/O error 32"},
        {ERROR_DISK_FULL, "I/O error 112"},
        {ERROR_HANDLE_DISK_FULL, "I/O error 39"},
        {ERROR_INVALID_NAME, "I/O error 123"},
        {ERROR_INVALID_FUNCTION, "I/O error 1"},
        // The run-time library's own codes never come from the system.
        {100, "I/O error 100"},
        {101, "I/O error 101"},
        {106, "I/O error 106"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(IoErrorMessage(c.error, "/a/%s%d"), c.message);
    }
}

} // namespace
