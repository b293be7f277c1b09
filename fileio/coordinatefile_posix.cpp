// The traverse file's I/O error codes for errno values.
#include "fileio/coordinatefile_internal.h"

#include <cerrno>

// The errors by meaning:
//   3   invalid file name: a missing folder, a path component that is not a
//       folder, a name too long;
//   4   too many open files;
//   5   access denied: no permission, a read-only file or file system, a
//       folder in place of the file;
//   101 disk full: no space left or the quota exceeded;
//   any other error keeps its own number, which must not be read as one of
//   the codes above (EIO is 5 here, yet no "access denied").
int RunTimeCode(int osError) {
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
}
