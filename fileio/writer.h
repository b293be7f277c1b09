// Writes a file's whole content so that a failed save leaves the previous
// file as it was: a temporary file beside it, written, synced and put in its
// place. Failures come back as the step and the operating system's error;
// the file units turn them into their own messages.
#pragma once

#include <string>
#include <string_view>

enum class WriteStep {
    None,
    // The file could not be opened: what opening the file itself refuses
    // (missing folder, no permission, read-only file or file system, a file
    // another program holds without sharing, a FIFO nobody reads, a NUL in
    // the path).
    Open,
    // Everything after: creating, writing, syncing, closing or renaming the
    // temporary file, writing in place.
    Write,
};

struct WriteError {
    WriteStep step = WriteStep::None;
    int error = 0; // errno; GetLastError() on Windows
    explicit operator bool() const { return step != WriteStep::None; }
};

// What other programs may do with the file while the save holds it open:
// Windows' share modes. POSIX has none.
enum class Sharing {
    Read, // others may read it
    None, // others may not open it
};

// Makes `bytes` the content of the file at `path` (UTF-8). A symbolic link
// stays as it is and the file it ends at (created when missing) gets the
// content; the permission bits and, where the process may set it, the owner
// of an existing file are kept, and on Windows its attributes. Where the
// folder takes no new file (no permission, a read-only file system) the file
// is rewritten in place; so is a target that is not a regular file (a
// device, a FIFO with a reader), and, after about a second of tries, a file
// that another program holds so that it cannot be replaced (Windows). A FIFO
// without a reader fails at once.
[[nodiscard]] WriteError ReplaceFile(const std::string& path, std::string_view bytes,
                                     Sharing sharing);

// The operating system's text for WriteError::error, in UTF-8, without a
// closing period or line break: untranslated on POSIX, in the system's
// language on Windows.
std::string SystemErrorText(int error);
