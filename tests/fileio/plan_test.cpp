// The writer's plan through a fake system that refuses one step at a time,
// for both saves, on both systems: the message, what is left at the path,
// no temporary file beside it, and whether the file was written in place.
#include "support/fake_system.h"
#include "support/savers.h"
#include "support/scratch.h"
#include "support/system_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace savers;
using fake::Step;

// What a save leaves at its path.
enum class Left {
    Old,  // the previous file, as it was
    New,  // the whole new content
    Cut,  // the file itself, cut to 0 and then not written
    None, // no file
};

// Which of the saves' rules words the failure of the last refusal.
enum class Shows {
    Nothing,      // the save succeeds
    CannotCreate, // the log's "Cannot create file"
    WriteError,   // the log's "Stream write error"
};

struct Refusal {
    Step step;
    const SystemError& error;
};

struct Case {
    const char* name;
    bool existing; // a previous file stands at the path
    std::vector<Refusal> refusals;
    Shows shows;
    Left left;
    bool inPlace;
    bool held = false; // a refusal that another program's brief hold explains
};

std::string Expected(const Case& c, const Saver& s, const std::string& path) {
    if (c.shows == Shows::Nothing) return "";
    const SystemError& error = c.refusals.back().error;
    if (s.save == SaveTraverse) return error.traverse;
    if (c.shows == Shows::WriteError) return "Stream write error";
    return "Cannot create file \"" + path + "\". " + error.text;
}

const std::string kOld = "old content\r\n";

TEST(Plan, EachRefusedStepEndsAsItsRuleSays) {
    const SystemError& denied = errors::AccessDenied();
    const SystemError& full = errors::DiskFull();
    const SystemError& device = errors::DeviceError();
    using enum Step;
    const Case cases[] = {
        // clang-format off
        // The file itself refuses: nothing is touched.
        {"probe refused",                 true,  {{Probe, denied}},           Shows::CannotCreate, Left::Old,  false},
        {"probe of a new file refused",   false, {{Probe, denied}},           Shows::CannotCreate, Left::None, false},
        {"inspect refused",               true,  {{Inspect, device}},         Shows::CannotCreate, Left::Old,  false},
        // A full disk or a failing device: the previous file stays.
        {"temporary file on a full disk", true,  {{CreateTemporary, full}},   Shows::WriteError,   Left::Old,  false},
        {"write refused",                 true,  {{Write, full}},             Shows::WriteError,   Left::Old,  false},
        {"write of a new file refused",   false, {{Write, device}},           Shows::WriteError,   Left::None, false},
        {"sync refused",                  true,  {{Sync, device}},            Shows::WriteError,   Left::Old,  false},
        {"close refused",                 true,  {{Close, device}},           Shows::WriteError,   Left::Old,  false},
        {"replace fails",                 true,  {{Replace, device}},         Shows::WriteError,   Left::Old,  false},
        {"commit of a new file fails",    false, {{Commit, device}},          Shows::WriteError,   Left::None, false},
        {"commit not on the disk",        true,  {{CloseFolder, device}},     Shows::WriteError,   Left::New,  false},
        // The folder takes no new file, or the copy cannot be the old file's
        // equal: written in place.
        {"folder out of reach",           true,  {{OpenFolder, denied}},      Shows::Nothing,      Left::New,  true},
        {"temporary file refused",        true,  {{CreateTemporary, denied}}, Shows::Nothing,      Left::New,  true},
        {"new file's temporary refused",  false, {{CreateTemporary, denied}}, Shows::Nothing,      Left::New,  true},
        {"owner and mode refused",        true,  {{KeepOwnerAndMode, denied}}, Shows::Nothing,     Left::New,  true},
        {"replace refused",               true,  {{Replace, denied}},         Shows::Nothing,      Left::New,  true,  true},
        {"commit of a new file refused",  false, {{Commit, denied}},          Shows::Nothing,      Left::New,  true,  true},
        // The fallback fails in its turn.
        {"fallback cannot open",          true,  {{CreateTemporary, denied}, {OpenInPlace, denied}}, Shows::CannotCreate, Left::Old, true},
        {"fallback after the replace",    true,  {{Replace, denied}, {OpenInPlace, denied}},         Shows::CannotCreate, Left::Old, true, true},
        {"fallback on a full disk",       true,  {{CreateTemporary, denied}, {WriteInPlace, full}},  Shows::WriteError,   Left::Cut, true},
        // clang-format on
    };
    for (const Case& c : cases) {
        for (const Saver& s : kSavers) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            TempDir dir;
            const std::string path = dir / "1.txt";
            if (c.existing) WriteBytes(path, kOld);
            fake::System system;
            for (const Refusal& r : c.refusals) system.Refuse(r.step, r.error.code);

            EXPECT_EQ(SaveBy(s, path), Expected(c, s, path));
            for (const Refusal& r : c.refusals)
                EXPECT_GT(system.Reached(r.step), 0) << Name(r.step);
            switch (c.left) {
            case Left::Old:
                EXPECT_EQ(ReadBytes(path), kOld);
                break;
            case Left::New:
                EXPECT_EQ(ReadBytes(path), s.bytes(kRows));
                break;
            case Left::Cut:
                EXPECT_EQ(ReadBytes(path), "");
                break;
            case Left::None:
                EXPECT_FALSE(Exists(path));
                break;
            }
            EXPECT_EQ(FolderEntries(dir.Path()), c.left == Left::None ? Lines{} : Lines{"1.txt"});
            EXPECT_EQ(system.Reached(OpenInPlace) > 0, c.inPlace);
            // Waited on only where the system has such holds, and never
            // beyond the patience.
            EXPECT_EQ(system.Slept(), c.held && kHeldReplaceIsRetried
                                          ? writer::kCommitPatience
                                          : writer::Clock::duration::zero());
        }
    }
}

// Nothing refused: the temporary file, written, synced, closed and
// committed, and no step of the fallback.
TEST(Plan, ASaveThatNothingRefusesTakesEveryStepOnce) {
    for (const bool existing : {true, false}) {
        for (const Saver& s : kSavers) {
            SCOPED_TRACE(std::string(existing ? "over a file, " : "new file, ") + s.name);
            TempDir dir;
            const std::string path = dir / "1.txt";
            if (existing) WriteBytes(path, kOld);
            fake::System system;
            EXPECT_EQ(SaveBy(s, path), "");
            EXPECT_EQ(ReadBytes(path), s.bytes(kRows));
            EXPECT_EQ(FolderEntries(dir.Path()), Lines{"1.txt"});
            using enum Step;
            for (const Step step :
                 {Probe, OpenFolder, CreateTemporary, Write, Sync, Close, CloseFolder}) {
                EXPECT_EQ(system.Reached(step), 1) << Name(step);
            }
            EXPECT_EQ(system.Reached(Inspect), existing ? 1 : 0);
            EXPECT_EQ(system.Reached(KeepOwnerAndMode), existing ? 1 : 0);
            EXPECT_EQ(system.Reached(Replace), existing ? 1 : 0);
            EXPECT_EQ(system.Reached(Commit), existing ? 0 : 1);
            EXPECT_EQ(system.Reached(OpenInPlace), 0);
            EXPECT_EQ(system.Reached(WriteInPlace), 0);
            EXPECT_EQ(system.Slept(), writer::Clock::duration::zero());
        }
    }
}

} // namespace
