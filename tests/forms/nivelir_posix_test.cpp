// Levelling saves under a chosen C library locale, which is the system
// encoding on Linux; on Windows it is the ANSI code page, and the real
// program's saves under Wine are checked byte for byte in that code page
// instead.
#include "forms/nivelir_fixture.h"

#include "support/locale_guard.h"
#include "support/log_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

class NivelirSave : public Nivelir {
protected:
    void SetUp() override {
        Nivelir::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(utf8.ok());
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    static std::optional<std::string> ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QTemporaryDir dir;
    // Saves go to the locale's encoding; fix it for the test.
    LocaleGuard utf8{LC_CTYPE, "C.UTF-8"};
};

TEST_F(NivelirSave, HeaderAndFirstStation) {
    // Under the plain C locale as well as under UTF-8: UTF-8 with the mark.
    for (const char* locale : {"C.UTF-8", "C"}) {
        SCOPED_TRACE(locale);
        LocaleGuard guard(LC_CTYPE, locale);
        ASSERT_TRUE(guard.ok());
        app.reset();
        errors.clear();
        SetUp();
        answers = {Path("header.txt"), Path("first.txt")};
        Click(Form6->Button2);
        Click(Form6->Button1);
        Click(Form6->Button2);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(ReadFile(Path("header.txt")), kMark + kHeader);
        const std::optional<std::string> first = ReadFile(Path("first.txt"));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->size(), 281u);
        EXPECT_EQ(*first, kMark + CrLf(Concat({{kHeader}, Station1()})));
    }
    // The same lines in Windows-1251.
    EXPECT_EQ(LogFileBytes(Log(), "CP1251").size(), 245u);
    EXPECT_EQ(LogFileBytes({Log().front()}, "CP1251").size(), 37u);
    EXPECT_EQ(LogFileBytes(Log(), "CP1251").substr(0, 4), "\xB9\xF1\xF2\x20");
}

TEST_F(NivelirSave, SavingChangesNothingElse) {
    Click(Form6->Button1);
    const std::vector<std::string> fields = Fields();
    answers = {Path("a.txt")};
    Click(Form6->Button2);
    EXPECT_EQ(Fields(), fields);
    EXPECT_EQ(Log(), Concat({{kHeader}, Station1()}));
    Click(Form6->Button1);
    EXPECT_EQ(LastLines(4), Station2());
}

TEST_F(NivelirSave, UserEditsAreSavedAsTheyStand) {
    // A remark with a no-break space and a soft line break (Shift+Enter).
    TypeIntoMemo(QString::fromUtf8("\nА\u00A0Б"));
    QTest::keyClick(Form6->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    TypeIntoMemo("end\n");
    // The first character of the header deleted.
    QTest::keyClick(Form6->Memo1, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Form6->Memo1, Qt::Key_Delete);
    answers = {Path("edited.txt")};
    Click(Form6->Button2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadFile(Path("edited.txt")),
              kMark + CrLf({kHeader.substr(3), "А\u00A0Б", "end", ""}));
    EXPECT_EQ(LogFileBytes(Log(), "CP1251").substr(36), "\r\n\xC0\xA0\xC1\r\nend\r\n");
}

TEST_F(NivelirSave, ReplacesALongerFile) {
    {
        std::ofstream out(Path("poligon.txt"), std::ios::binary);
        out << std::string(5000, 'x') << "\r\n";
    }
    answers = {Path("poligon.txt")};
    Click(Form6->Button2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ReadFile(Path("poligon.txt")), kMark + kHeader);
}

TEST_F(NivelirSave, DialogProposesTheLastConfirmedPath) {
    answers = {std::nullopt, Path("a.txt"), Path("b.txt"), std::nullopt, Path("c.txt")};
    Click(Form6->Button2); // cancel
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    Click(Form6->Button2);
    Click(Form6->Button1);
    Click(Form6->Button2);
    const std::optional<std::string> b = ReadFile(Path("b.txt"));
    Click(Form6->Button1);
    Click(Form6->Button2); // cancel: b.txt keeps the earlier save
    Click(Form6->Button2);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(proposals, (std::vector<std::string>{"poligon.txt", "poligon.txt", Path("a.txt"),
                                                   Path("b.txt"), Path("b.txt")}));
    EXPECT_EQ(defaultExts, std::vector<std::string>(5, "*.txt"));
    EXPECT_EQ(ReadFile(Path("a.txt")), kMark + kHeader);
    EXPECT_EQ(ReadFile(Path("b.txt")), b);
    EXPECT_EQ(b, kMark + CrLf(Concat({{kHeader}, Station1()})));
    EXPECT_EQ(ReadFile(Path("c.txt")), kMark + CrLf(Concat({{kHeader}, Station1(), Station2()})));
}

TEST_F(NivelirSave, FailuresKeepTheChosenPath) {
    const std::string missing = Path("missing/poligon.txt");
    answers = {missing, "/dev/full", std::nullopt};
    Click(Form6->Button2);
    Click(Form6->Button2);
    Click(Form6->Button2);
    EXPECT_EQ(errors, (std::vector<std::string>{"Cannot create file \"" + missing +
                                                    "\". No such file or directory.",
                                                "Stream write error."}));
    EXPECT_EQ(proposals, (std::vector<std::string>{"poligon.txt", missing, "/dev/full"}));
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
    EXPECT_EQ(Log(), std::vector<std::string>{kHeader});
}

} // namespace
