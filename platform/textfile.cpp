#include "platform/textfile.h"

#include "calc/failure.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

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
    // The operating system's errors by meaning, as the run-time library's
    // I/O error codes:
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
        return "Invalid file name - " + std::string(path);
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "File access denied";
    case ENOSPC:
    case EDQUOT:
        return "Disk full";
    default:
        return "I/O error " + std::to_string(osError);
    }
}

TextFile::TextFile(const std::string& path) : path_(path) {
    if (Utf16Length(path) > MaxPathLength) throw Failure(IoErrorMessage(ENAMETOOLONG, path));
    do {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) throw Failure(IoErrorMessage(errno, path));
    buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
}

TextFile::~TextFile() {
    if (fd_ >= 0) ::close(fd_);
}

void TextFile::WriteFlushing(std::string_view text) {
    while (text.size() > kBufferSize - used_) {
        const std::size_t part = kBufferSize - used_;
        std::copy(text.begin(), text.begin() + part, buffer_.get() + used_);
        used_ = kBufferSize;
        text.remove_prefix(part);
        Flush();
    }
    std::copy(text.begin(), text.end(), buffer_.get() + used_);
    used_ += text.size();
}

void TextFile::Close() {
    Flush();
    const int fd = fd_;
    fd_ = -1;
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

void TextFile::Flush() {
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        // A write that takes nothing would never finish.
        if (n == 0) Fail(EIO);
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
}

void TextFile::Fail(int osError) { throw Failure(IoErrorMessage(osError, path_)); }
