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

constexpr std::size_t kBufferSize = 1 << 16;

} // namespace

std::string LogFileBytes(const std::vector<std::string>& lines, const std::string& encoding) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += lines[k];
    }
    return Preamble(encoding) + ConvertFromUtf8(text, encoding);
}

LogFile::LogFile(const std::string& path) {
    // open() would stop at an embedded NUL and create another file.
    if (path.find('\0') != std::string::npos) ThrowCannotCreate(path, EINVAL);
    // Non-blocking, so that a FIFO without a reader fails instead of hanging.
    do fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) ThrowCannotCreate(path, errno);
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags == -1 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == -1) Fail();
    buffer_.reserve(kBufferSize);
}

LogFile::~LogFile() {
    if (fd_ >= 0) ::close(fd_);
}

void LogFile::Write(std::string_view bytes) {
    // A piece as large as the buffer goes out as it is.
    if (buffer_.empty() && bytes.size() >= kBufferSize) return WriteOut(bytes);
    buffer_ += bytes;
    if (buffer_.size() >= kBufferSize) Flush();
}

void LogFile::Close() {
    Flush();
    // Deferred write errors show here; devices that cannot sync say EINVAL.
    const bool synced = ::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 || !synced) throw Failure("Stream write error");
}

void LogFile::Flush() {
    WriteOut(buffer_);
    buffer_.clear();
}

void LogFile::WriteOut(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Fail();
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::size_t>(n);
    }
    // A long file starts on its way to the disk while the rest is written, so
    // that the sync at the end waits for less. Failures show at that sync.
    constexpr std::size_t kStretch = 4 << 20;
    if (written_ - started_ >= kStretch) {
        ::sync_file_range(fd_, static_cast<off_t>(started_),
                          static_cast<off_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
}

void LogFile::Fail() {
    ::close(fd_);
    fd_ = -1;
    throw Failure("Stream write error");
}

void WriteNewFile(const std::string& path, std::string_view bytes) {
    LogFile file(path);
    file.Write(bytes);
    file.Close();
}

void WriteLogFile(const std::string& path, const std::string& encoding, const LogText& text) {
    // An unknown encoding is refused before the file is touched.
    TextConverter converter(encoding);
    LogFile file(path);
    file.Write(Preamble(encoding));
    std::string scratch;
    text([&](std::string_view piece) { file.Write(converter.Converted(piece, scratch)); });
    scratch.clear();
    converter.Finish(scratch);
    file.Write(scratch);
    file.Close();
}

void SaveLogFile(const std::string& path, const std::vector<std::string>& lines) {
    WriteLogFile(path, SystemEncoding(), [&lines](const auto& piece) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k > 0) piece("\r\n");
            piece(lines[k]);
        }
    });
}
