#include "platform/logfile.h"

#include "calc/failure.h"
#include "platform/encoding.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The system's text for an error, untranslated whatever the locale says.
std::string SystemErrorText(int error) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (c == locale_t(0)) return std::strerror(error);
    return strerror_l(error, c);
}

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
    std::string message = "Cannot create file \"";
    message += path;
    message += "\". ";
    message += SystemErrorText(error);
    throw Failure(std::move(message));
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

std::string LogFileBytes(const std::vector<std::string>& lines, const std::string& encoding) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    return Preamble(encoding) + ConvertFromUtf8(text, encoding);
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
    // open() would stop at an embedded NUL and create another file.
    if (path.find('\0') != std::string::npos) ThrowCannotCreate(path, EINVAL);
    int fd;
    // Non-blocking, so that a FIFO without a reader fails instead of hanging.
    do fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) ThrowCannotCreate(path, errno);
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1;
    ok = ok && WriteAll(fd, bytes);
    // Deferred write errors show here; devices that cannot sync say EINVAL.
    ok = ok && (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
    if (::close(fd) != 0) ok = false;
    if (!ok) throw Failure("Stream write error");
}

void SaveLogFile(const std::string& path, const std::vector<std::string>& lines) {
    WriteNewFile(path, LogFileBytes(lines, SystemEncoding()));
}
