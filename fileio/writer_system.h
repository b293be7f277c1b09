// The system calls under the writer's plan (writer.cpp), one set in
// writer_posix.cpp and one in writer_windows.cpp. Paths are UTF-8; errors are
// errno, or GetLastError() on Windows, and 0 means done.
#pragma once

#include "fileio/writer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace writer {

using Error = int;

// The error of a path that the system would read only up to its NUL.
extern const Error kInvalidPath;

// A descriptor or a HANDLE, closed with its scope.
class Handle {
public:
    static constexpr std::intptr_t kNone = -1; // also INVALID_HANDLE_VALUE

    Handle() = default;
    explicit Handle(std::intptr_t value) : value_(value) {}
    ~Handle() { (void)Close(); }
    Handle(Handle&& other) noexcept : value_(std::exchange(other.value_, kNone)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(value_, other.value_);
        return *this;
    }

    std::intptr_t value() const { return value_; }
    bool valid() const { return value_ != kNone; }
    // The error closing reports; nothing for a handle that is not open.
    Error Close() { return valid() ? CloseValue(std::exchange(value_, kNone)) : 0; }

private:
    static Error CloseValue(std::intptr_t value);

    std::intptr_t value_ = kNone;
};

// What a save keeps of the file it replaces.
struct Existing {
    bool regular = true; // a file on a disk, replaced; anything else is written in place
#ifdef _WIN32
    unsigned long attributes = 0;
#else
    unsigned mode = 0, owner = 0, group = 0;
#endif
};

// The folder that takes the temporary file, and the file's name in it.
struct Place {
    std::string folder, name;
};
// The folder as the system's calls reach it.
struct Folder {
    std::string path;
    Handle handle; // POSIX: the folder opened, for the calls relative to it
};

// The file that `path` ends at through any chain of symbolic links.
std::string FinalTarget(std::string path);
Place Split(const std::string& target);
// The longest name, in bytes, that a file in `place.folder` may have.
std::size_t NameRoom(const Place& place);
// Fills `bytes` from the system's random source; false when it has none.
bool SystemRandom(unsigned char* bytes, std::size_t size);
std::uint64_t ProcessId();

// Opens an existing file for writing without cutting it.
Error OpenExisting(const std::string& path, Sharing sharing, Handle& file);
bool IsMissing(Error error);
Error Inspect(const Handle& file, Existing& existing);

// False when the folder cannot be reached; the file is then written in place.
bool OpenFolder(const std::string& path, Folder& folder);
// Creates the temporary file `name` in the folder, never one that exists;
// `existing` is the file it is to replace, if any.
Error CreateNew(const Folder& folder, const std::string& name, const Existing* existing,
                Sharing sharing, Handle& file);
bool IsTaken(Error error);
bool IsDiskFull(Error error);
void Remove(const Folder& folder, const std::string& name);
// Gives the new file what the save keeps of the old one.
Error KeepOwnerAndMode(const Handle& file, const Existing& existing);

Error WriteAll(const Handle& file, std::string_view bytes);
// Deferred write errors show here; what cannot sync is no failure.
Error Sync(const Handle& file);

// Puts the temporary file in the place of the file `name` (`existing`: over
// the file that is there).
Error Commit(const Folder& folder, const std::string& temporary, const std::string& name,
             bool existing);
// The commit is refused where writing in place may still work.
bool IsCommitRefused(Error error);
// The commit reaches the disk, and the folder is let go.
Error CloseFolder(Folder& folder);

// Opens the file as a plain open for writing does: created, or cut to 0.
Error OpenInPlace(const std::string& path, Sharing sharing, Handle& file);
// Makes the file opened by OpenExisting or OpenInPlace ready for writing.
Error PrepareInPlace(const Handle& file);

} // namespace writer
