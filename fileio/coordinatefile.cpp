#include "fileio/coordinatefile.h"

#include "calc/failure.h"
#include "fileio/writer.h"

#include <cerrno>

namespace {

std::string InvalidFileName(std::string_view path) {
    return "Invalid file name - " + std::string(path);
}

// The run-time library's message for one of its I/O error codes.
std::string RunTimeMessage(int code, std::string_view path) {
    switch (code) {
    case 2:
        return "The specified file was not found";
    case 3:
        return InvalidFileName(path);
    case 4:
        return "Too many open files";
    case 5:
        return "File access denied";
    case 100:
        return "Read beyond end of file";
    case 101:
        return "Disk full";
    case 106:
        return "Invalid numeric input";
    default:
        return "I/O error " + std::to_string(code);
    }
}

// The run-time library's code for an operating-system error; 0 where the
// error keeps its own number.
int RunTimeCode(int osError) {
#ifdef _WIN32
    // The system's codes are the library's; 100, 101 and 106 are the
    // library's own and never come from the system.
    return osError >= 2 && osError <= 5 ? osError : 0;
#else
    // The errors by meaning:
    //   3   invalid file name: a missing folder, a path component that is not
    //       a folder, a name too long;
    //   4   too many open files;
    //   5   access denied: no permission, a read-only file or file system, a
    //       folder in place of the file;
    //   101 disk full: no space left or the quota exceeded;
    //   any other error keeps its own number, which must not be read as one
    //   of the codes above (EIO is 5 here, yet no "access denied").
    switch (osError) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return 0;
    }
#endif
}

} // namespace

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // Continuation bytes add nothing; a four-byte lead is a surrogate pair.
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string IoErrorMessage(int osError, std::string_view path) {
    const int code = RunTimeCode(osError);
    return code ? RunTimeMessage(code, path) : "I/O error " + std::to_string(osError);
}

void WriteCoordinateFile(const std::string& path, const std::vector<std::string>& lines) {
    if (Utf16Length(path) > MaxPathLength || path.find('\0') != std::string::npos)
        throw Failure(InvalidFileName(path));
    std::size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    // Others may read the file while it is open; every step fails with its
    // own error's message.
    if (const WriteError error = ReplaceFile(path, bytes, Sharing::Read))
        throw Failure(IoErrorMessage(error.error, path));
}
