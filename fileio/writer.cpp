#include "fileio/writer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <utility>

namespace {

// A descriptor closed with its scope.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // 0, or the error close reports. Linux releases the descriptor even when
    // close says EINTR, and nothing is lost then.
    int Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) != 0 && errno != EINTR ? errno : 0;
    }

private:
    int fd_ = -1;
};

int OpenRetrying(const char* path, int flags) {
    int fd;
    do fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// 0, or the error of the write that failed.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing would never finish.
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Deferred write errors show here; devices that cannot sync say EINVAL.
int Sync(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL || errno == EROFS ? 0 : errno;
    }
    return 0;
}

// Writes, syncs and closes.
int Complete(Descriptor& file, std::string_view bytes) {
    if (const int error = WriteAll(file.fd(), bytes)) return error;
    if (const int error = Sync(file.fd())) return error;
    return file.Close();
}

// The file opened (or `file` as it is already open) and written over from
// its start, as a plain open for writing does.
WriteError WriteInPlace(const std::string& path, std::string_view bytes, Descriptor file) {
    if (!file.valid()) {
        // Non-blocking, so that a FIFO without a reader fails instead of hanging.
        const int fd =
            OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return {WriteStep::Open, errno};
        file = Descriptor(fd);
    }
    const int flags = ::fcntl(file.fd(), F_GETFL);
    if (flags == -1 || ::fcntl(file.fd(), F_SETFL, flags & ~O_NONBLOCK) == -1)
        return {WriteStep::Write, errno};
    if (const int error = Complete(file, bytes)) return {WriteStep::Write, error};
    return {};
}

// The file that `path` ends at through any chain of symbolic links; a link
// that points nowhere ends at the path it names.
std::string FinalTarget(std::string path) {
    // As many links as the kernel follows; beyond them the open says ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || static_cast<std::size_t>(n) == sizeof link) break;
        const std::string_view to(link, static_cast<std::size_t>(n));
        if (to.front() == '/') {
            path = to;
        } else {
            // Relative to the folder that holds the link.
            const std::size_t slash = path.rfind('/');
            path.erase(slash == std::string::npos ? 0 : slash + 1);
            path += to;
        }
    }
    return path;
}

void FillRandom(unsigned char* bytes, std::size_t size) {
    if (::getrandom(bytes, size, GRND_NONBLOCK) == static_cast<ssize_t>(size)) return;
    // Without the kernel's generator: the clock, the process and a count.
    static std::uint64_t count = 0;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::uint64_t x = static_cast<std::uint64_t>(now) ^
                      (static_cast<std::uint64_t>(::getpid()) << 40) ^
                      (++count * 0x9E3779B97F4A7C15u);
    for (std::size_t k = 0; k < size; ++k) {
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9u;
        bytes[k] = static_cast<unsigned char>(x >> 56);
    }
}

// ".<name>.XXXXXX" with a random suffix: hidden, beside the file, and within
// the longest name the system takes.
std::string TemporaryName(std::string_view name) {
    constexpr std::size_t kSuffix = 6;
    std::size_t keep = std::min(name.size(), NAME_MAX - 2 - kSuffix);
    // Cut at a character's start.
    while (keep > 0 && keep < name.size() &&
           (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    std::string temporary = ".";
    temporary += name.substr(0, keep);
    temporary += '.';
    unsigned char random[kSuffix];
    FillRandom(random, kSuffix);
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (const unsigned char r : random) temporary += kLetters[r % (sizeof kLetters - 1)];
    return temporary;
}

// The temporary file: removed with its scope unless it was renamed.
class Temporary {
public:
    Temporary(int folder, std::string name, int fd)
        : folder_(folder), name_(std::move(name)), file_(fd) {}
    ~Temporary() { Remove(); }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    Descriptor& file() { return file_; }
    const std::string& name() const { return name_; }
    void Remove() {
        if (file_.valid()) file_.Close();
        if (!renamed_) ::unlinkat(folder_, name_.c_str(), 0);
        renamed_ = true;
    }
    void Renamed() { renamed_ = true; }

private:
    int folder_;
    std::string name_;
    Descriptor file_;
    bool renamed_ = false;
};

} // namespace

WriteError ReplaceFile(const std::string& path, std::string_view bytes) {
    // open() would stop at an embedded NUL and write another file.
    if (path.find('\0') != std::string::npos) return {WriteStep::Open, EINVAL};
    const std::string target = FinalTarget(path);

    // Opening the file as it is, without cutting it, refuses what a plain
    // open for writing refuses (read-only file or file system, immutable
    // file, a FIFO nobody reads), and changes nothing.
    Descriptor probe(OpenRetrying(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!probe.valid() && errno != ENOENT) return {WriteStep::Open, errno};
    struct stat old {};
    const bool exists = probe.valid();
    if (exists) {
        if (::fstat(probe.fd(), &old) != 0) return {WriteStep::Open, errno};
        // A device or a FIFO is written, never replaced.
        if (!S_ISREG(old.st_mode)) return WriteInPlace(target, bytes, std::move(probe));
        probe.Close();
    }

    const std::size_t slash = target.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return WriteInPlace(target, bytes, {});
    Descriptor folder(OpenRetrying(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return WriteInPlace(target, bytes, {});

    // A new file's bits come from 0666 and the umask; a copy of an existing
    // one is its owner's alone until it takes the old file's bits.
    const mode_t mode = exists ? 0600 : 0666;
    std::string temporaryName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporaryName = TemporaryName(name);
        do
            fd = ::openat(folder.fd(), temporaryName.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // A full disk fails as a write into the file would; a folder that
        // takes no new file leaves the file to be written in place.
        if (errno == ENOSPC || errno == EDQUOT) return {WriteStep::Write, errno};
        folder = Descriptor();
        return WriteInPlace(target, bytes, {});
    }
    Temporary temporary(folder.fd(), temporaryName, fd);
    // Back to writing in place, with the descriptors of the attempt given back.
    const auto inPlace = [&] {
        temporary.Remove();
        folder = Descriptor();
        return WriteInPlace(target, bytes, {});
    };

    if (exists) {
        // The owner first: a change of owner clears set-user-ID bits.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && (errno == EPERM || errno == EINVAL))
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        // Bits that the file system cannot give the copy: keep the file.
        if (::fchmod(fd, old.st_mode & 07777) != 0) return inPlace();
    }
    if (const int error = Complete(temporary.file(), bytes)) return {WriteStep::Write, error};
    if (::renameat(folder.fd(), temporary.name().c_str(), folder.fd(), name.c_str()) != 0) {
        const int error = errno;
        // A folder that lets nobody but the owner replace the file (sticky),
        // or a file mounted there: written in place.
        if (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV) return inPlace();
        return {WriteStep::Write, error};
    }
    temporary.Renamed();
    // The rename itself reaches the disk.
    if (const int error = Sync(folder.fd())) return {WriteStep::Write, error};
    if (const int error = folder.Close()) return {WriteStep::Write, error};
    return {};
}
