// The writer's plan on POSIX through the fake system: the errors it answers
// with, and a refused rename, which no other program's hold explains here.
#include "support/fake_system.h"
#include "support/savers.h"
#include "support/scratch.h"
#include "support/system_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace errors {

const SystemError& AccessDenied() {
    static const SystemError error{EACCES, "File access denied", "Permission denied"};
    return error;
}
const SystemError& DiskFull() {
    static const SystemError error{ENOSPC, "Disk full", "No space left on device"};
    return error;
}
const SystemError& DeviceError() {
    static const SystemError error{EIO, "I/O error 5", "Input/output error"};
    return error;
}

} // namespace errors

const bool kHeldReplaceIsRetried = false;

namespace {

using namespace savers;

TEST(PosixPlan, ARefusedRenameIsWrittenInPlaceAtOnce) {
    for (const int error : {EACCES, EPERM, EBUSY, EXDEV}) {
        for (const Saver& s : kSavers) {
            SCOPED_TRACE(std::to_string(error) + ", " + s.name);
            TempDir dir;
            const std::string path = dir / "1.txt";
            WriteBytes(path, "old");
            fake::System system;
            system.Refuse(fake::Step::Replace, error);
            EXPECT_EQ(SaveBy(s, path), "");
            EXPECT_EQ(ReadBytes(path), s.bytes(kRows));
            EXPECT_EQ(FolderEntries(dir.Path()), Lines{"1.txt"});
            EXPECT_EQ(system.Reached(fake::Step::Replace), 1);
            EXPECT_EQ(system.Reached(fake::Step::OpenInPlace), 1);
            EXPECT_TRUE(system.Pauses().empty());
        }
    }
}

} // namespace
