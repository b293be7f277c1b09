// Scratch files on POSIX for the file tests: read-only files made on a tmpfs
// that only this process sees, and permission bits that hold for root too.
#pragma once

#include "support/scratch.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

// A tmpfs mounted in a mount namespace of this process's own, so that nothing
// is seen outside it and nothing outlives the process. Root file permissions
// do not stop a write; a read-only mount and the immutable flag do.
class PrivateTmpfs {
public:
    // `size` as tmpfs takes it: "1m", "64k"; `more` further mount options,
    // such as ",nr_inodes=8".
    explicit PrivateTmpfs(const std::string& size = "1m", const std::string& more = "") {
        if (!EnterPrivateNamespace()) {
            why_ = std::string("no private mount namespace: ") + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + size + more;
        if (::mount("tmpfs", dir_.Path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
            why_ = std::string("cannot mount tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~PrivateTmpfs() {
        if (mounted_) ::umount2(dir_.Path().c_str(), MNT_DETACH);
    }

    // Empty when the tmpfs is there; otherwise why not.
    const std::string& Unavailable() const { return why_; }
    std::string operator/(const std::string& name) const { return dir_ / name; }

    // A file with `bytes` that no write may change (FS_IMMUTABLE_FL).
    bool MakeImmutable(const std::string& name, const std::string& bytes) {
        WriteBytes(dir_ / name, bytes);
        const int fd = ::open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags |= FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    // The whole tmpfs read-only from now on.
    bool MakeReadOnly() {
        return ::mount(nullptr, dir_.Path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    static bool EnterPrivateNamespace() {
        static const bool entered =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return entered;
    }

    TempDir dir_;
    std::string why_;
    bool mounted_ = false;
};

// While it lives, this thread's file access obeys the permission bits even
// as root: the capabilities that override them are out of its effective set.
class PermissionBitsApply {
public:
    PermissionBitsApply() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PermissionBitsApply() {
        if (ok_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionBitsApply(const PermissionBitsApply&) = delete;
    PermissionBitsApply& operator=(const PermissionBitsApply&) = delete;

    bool ok() const { return ok_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};
