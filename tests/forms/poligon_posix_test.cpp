// Traverse saves that fail on Linux: a missing folder, /dev/full, a path
// over the limit and a read-only tmpfs. The Windows writer's own failures are
// tested against real files under Wine in the file output's tests.
#include "forms/poligon_fixture.h"

#include "support/scratch.h"
#include "support/scratch_posix.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST_F(Poligon, FailedSaveReportsAndLeavesTheWindowAsItWas) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    std::string tooLong = dir.Path() + '/';
    tooLong += std::string(260 - tooLong.size(), 'n');
    struct Case {
        const char* name;
        std::string path;
        std::string shown;
    } cases[] = {
        {"missing folder", dir / "missing/1.txt",
         "Invalid file name - " + (dir / "missing/1.txt") + "."},
        {"folder in place of the file", dir / "folder", "File access denied."},
        {"full disk", "/dev/full", "Disk full."},
        {"path over 259 characters", tooLong, "Invalid file name - " + tooLong + "."},
    };
    Press();
    Press();
    const Lists before = Shown();
    const double Tn = Form5->Tn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers = {c.path};
        Save();
        EXPECT_EQ(errors, std::vector<std::string>{c.shown});
        EXPECT_EQ(Shown(), before);
        EXPECT_EQ(Form5->Tn, Tn);
        errors.clear();
    }
    EXPECT_FALSE(Exists(tooLong));
    // The next proposal is the last confirmed path, failed or not.
    EXPECT_EQ(proposals.back(), "/dev/full");
    answers = {dir / "1.txt"};
    Save();
    EXPECT_EQ(ReadBytes(dir / "1.txt"), kTwoLines);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Poligon, SavingOntoAReadOnlyFile) {
    PrivateTmpfs tmpfs;
    if (!tmpfs.Unavailable().empty()) GTEST_SKIP() << tmpfs.Unavailable();
    WriteBytes(tmpfs / "1.txt", "old content\r\n");
    ASSERT_TRUE(tmpfs.MakeReadOnly());
    Press();
    const Lists before = Shown();
    answers = {tmpfs / "1.txt"};
    Save();
    EXPECT_EQ(errors, std::vector<std::string>{"File access denied."});
    EXPECT_EQ(ReadBytes(tmpfs / "1.txt"), "old content\r\n");
    EXPECT_EQ(Shown(), before);
}

} // namespace
