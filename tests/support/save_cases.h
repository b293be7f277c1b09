// The real-file cases that both systems' tests run through one driver
// (fileio/saves_test.cpp), with what differs between the systems defined by
// each (fileio/saves_posix_test.cpp, fileio/saves_windows_test.cpp).
#pragma once

#include "support/savers.h"
#include "support/scratch.h"

#include <memory>
#include <string>
#include <vector>

namespace saves {

struct FailureCase {
    std::string name;
    std::string path;
    savers::Shown shown;
};

// The system's texts for the failures every system meets.
struct SystemTexts {
    std::string missingFolder; // a folder of the path is missing
    std::string notAFolder;    // a file stands where the path has a folder
    std::string isAFolder;     // a folder stands at the path
    std::string invalidPath;   // the path holds a NUL
};
const SystemTexts& Texts();

// Paths below `dir` that fail on this system alone.
std::vector<FailureCase> SystemFailures(const TempDir& dir);

// A small empty disk of the system's own for the full-disk cases, emptied
// with its scope.
class SmallDisk {
public:
    virtual ~SmallDisk() = default;
    // Its folder, ending in the separator.
    virtual std::string Root() const = 0;
    // Fills the disk with the file `name`, but for `pagesLeft` pages.
    virtual void FillUp(const std::string& name, int pagesLeft) = 0;
    // Takes every file the disk has left with empty files.
    virtual void UseUpFiles() = 0;
};
// Null, with `why` saying why, where the system gives the tests none.
std::unique_ptr<SmallDisk> MakeSmallDisk(std::string& why);
// The traverse file's message for a full disk.
extern const char* const kDiskFullShown;

} // namespace saves
