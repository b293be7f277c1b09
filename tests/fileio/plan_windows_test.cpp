// The writer's plan on Windows through the fake system: the errors it
// answers with, and a replace that another program holds up for a moment,
// tried again with growing pauses before the file is written in place.
#include "support/fake_system.h"
#include "support/savers.h"
#include "support/scratch.h"
#include "support/system_errors.h"

#include "fileio/writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <windows.h>

namespace errors {

const SystemError& AccessDenied() {
    static const SystemError error{ERROR_ACCESS_DENIED, "File access denied",
                                   SystemErrorText(ERROR_ACCESS_DENIED)};
    return error;
}
const SystemError& DiskFull() {
    static const SystemError error{ERROR_DISK_FULL, "I/O error 112",
                                   SystemErrorText(ERROR_DISK_FULL)};
    return error;
}
const SystemError& DeviceError() {
    static const SystemError error{ERROR_WRITE_FAULT, "I/O error 29",
                                   SystemErrorText(ERROR_WRITE_FAULT)};
    return error;
}

} // namespace errors

const bool kHeldReplaceIsRetried = true;

namespace {

using namespace savers;
using namespace std::chrono_literals;
using fake::Step;
using Pauses = std::vector<writer::Clock::duration>;

// The three ways a hold shows, each let go after a number of tries.
TEST(WindowsPlan, HeldReplaceIsTriedAgainUntilLetGo) {
    struct Case {
        DWORD error;
        int times;
        Pauses pauses;
    } cases[] = {
        {ERROR_SHARING_VIOLATION, 1, {10ms}},
        {ERROR_ACCESS_DENIED, 3, {10ms, 20ms, 40ms}},
        {ERROR_UNABLE_TO_REMOVE_REPLACED, 7, {10ms, 20ms, 40ms, 80ms, 160ms, 250ms, 250ms}},
    };
    for (const Case& c : cases) {
        for (const bool existing : {true, false}) {
            for (const Saver& s : kSavers) {
                SCOPED_TRACE(std::to_string(c.error) + (existing ? ", replace, " : ", commit, ") +
                             s.name);
                TempDir dir;
                const std::string path = dir / "1.txt";
                if (existing) WriteBytes(path, "old");
                const Step step = existing ? Step::Replace : Step::Commit;
                fake::System system;
                system.Refuse(step, static_cast<int>(c.error), c.times);
                EXPECT_EQ(SaveBy(s, path), "");
                EXPECT_EQ(ReadBytes(path), s.bytes(kRows));
                EXPECT_EQ(FolderEntries(dir.Path()), Lines{"1.txt"});
                EXPECT_EQ(system.Reached(step), c.times + 1);
                EXPECT_EQ(system.Reached(Step::OpenInPlace), 0);
                EXPECT_EQ(system.Pauses(), c.pauses);
            }
        }
    }
}

// A hold that outlasts the patience: the pauses end with it, and the file
// is written in place as without them.
TEST(WindowsPlan, HoldBeyondThePatienceEndsInPlace) {
    for (const Saver& s : kSavers) {
        SCOPED_TRACE(s.name);
        TempDir dir;
        const std::string path = dir / "1.txt";
        WriteBytes(path, "old");
        fake::System system;
        system.Refuse(Step::Replace, ERROR_SHARING_VIOLATION);
        EXPECT_EQ(SaveBy(s, path), "");
        EXPECT_EQ(ReadBytes(path), s.bytes(kRows));
        EXPECT_EQ(FolderEntries(dir.Path()), Lines{"1.txt"});
        EXPECT_EQ(system.Pauses(), (Pauses{10ms, 20ms, 40ms, 80ms, 160ms, 250ms, 250ms, 190ms}));
        EXPECT_EQ(system.Slept(), writer::kCommitPatience);
        EXPECT_EQ(system.Reached(Step::Replace), 9);
        EXPECT_EQ(system.Reached(Step::OpenInPlace), 1);
    }
}

} // namespace
