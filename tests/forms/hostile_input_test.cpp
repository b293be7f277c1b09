// Texts that are no numbers, or only look like one, through every input
// field of every window: the box quotes the text verbatim, and the window
// keeps what it showed, apart from the forward intersection's first row.
#include "forms/app_fixture.h"
#include "forms/window_texts.h"

#include "platform/memo.h"
#include "support/memo_lines.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Hostile {
    const char* name;
    QString text;
};

const std::vector<Hostile>& HostileTexts() {
    static const std::vector<Hostile> texts = {
        {"empty", QString()},
        {"spaces only", QStringLiteral("   ")},
        {"tab before", QStringLiteral("\t5")},
        {"tab after", QStringLiteral("5\t")},
        {"no-break spaces around", QString::fromUtf16(u"\u00A033,4747\u00A0")},
        {"point instead of comma", QStringLiteral("7020153.8")},
        {"%s", QStringLiteral("%s")},
        {"%n and friends", QStringLiteral("%n%n%n%n%s%d%x %1")},
        {"10,000 digits", QString(10000, QChar('9'))},
        {"1E5000", QStringLiteral("1E5000")},
        {"Arabic-Indic digits", QString::fromUtf16(u"\u0663\u0663,\u0664\u0667")},
        {"Arabic decimal separator", QString::fromUtf16(u"33\u066B4747")},
        {"fullwidth digit", QString::fromUtf16(u"\uFF15")},
        {"right-to-left marks around", QString::fromUtf16(u"\u200F33,4747\u200F")},
        {"right-to-left override", QString::fromUtf16(u"\u202E33,4747\u202C")},
        {"embedded NUL", QStringLiteral("33") + QChar(0) + QStringLiteral(",4747")},
        {"NUL after the number", QStringLiteral("5") + QChar(0)},
    };
    return texts;
}

// The box's text as the box shows it: the message with its period.
testing::AssertionResult QuotesVerbatim(const std::vector<std::string>& errors,
                                        const QString& text) {
    if (errors.size() != 1)
        return testing::AssertionFailure() << errors.size() << " messages instead of one";
    const QString shown =
        QString::fromUtf8(errors[0].data(), static_cast<qsizetype>(errors[0].size()));
    const QString want =
        QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value.");
    if (shown == want) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "shown: " << errors[0];
}

class HostileInput : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        for (QPushButton* b :
             {Form1->Button1, Form1->Button2, Form1->Button3, Form1->Button4, Form1->Button5})
            Click(b);
    }

    // Every hostile text in each field in turn, the others as they stand:
    // one message quoting it, and the window as before the press but for
    // what `written` says a failed press may already have written.
    void ExpectRejected(QWidget* form, QPushButton* button, std::vector<QLineEdit*> fields,
                        const std::function<void(QLineEdit*, WindowTexts&)>& written = {}) {
        for (QLineEdit* edit : fields) {
            SCOPED_TRACE(edit->objectName().toStdString());
            for (const Hostile& h : HostileTexts()) {
                SCOPED_TRACE(h.name);
                const WindowTexts clean = TextsOf(form);
                edit->setText(h.text);
                ASSERT_EQ(edit->text(), h.text);
                WindowTexts expected = TextsOf(form);
                if (written) written(edit, expected);
                errors.clear();
                Click(button);
                EXPECT_TRUE(QuotesVerbatim(errors, h.text));
                EXPECT_EQ(TextsOf(form), expected);
                RestoreTexts(form, clean);
            }
        }
    }
};

TEST_F(HostileInput, ForwardIntersection) {
    TForm2* f = Form2;
    ExpectRejected(f, f->Button1,
                   {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6, f->Edit7, f->Edit8,
                    f->Edit9, f->Edit10},
                   [f](QLineEdit* edit, WindowTexts& expected) {
                       // The second base is read after the first row is shown.
                       if (edit == f->Edit5 || edit == f->Edit6 || edit == f->Edit9 ||
                           edit == f->Edit10) {
                           expected["Label9"] = "7017303,5";
                           expected["Label10"] = "8524955,1";
                       }
                   });
}

TEST_F(HostileInput, Resection) {
    TForm3* f = Form3;
    ExpectRejected(f, f->Button1,
                   {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6, f->Edit7, f->Edit8,
                    f->Edit9, f->Edit10, f->Edit11});
}

TEST_F(HostileInput, LinearIntersection) {
    TForm4* f = Form4;
    ExpectRejected(f, f->Button1, {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6});
}

TEST_F(HostileInput, TraverseFirstAndLaterLegs) {
    TForm5* f = Form5;
    ExpectRejected(f, f->Button1, {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6});
    EXPECT_EQ(f->ComboBox1->count(), 0);
    EXPECT_EQ(f->Tn, 0.0);

    Click(f->Button1);
    ASSERT_EQ(f->ComboBox1->count(), 1);
    const double Tn = f->Tn;
    ExpectRejected(f, f->Button1, {f->Edit5, f->Edit6});
    EXPECT_EQ(f->Tn, Tn);

    // A later leg never reads the start and tie points.
    for (const Hostile& h : HostileTexts()) {
        SCOPED_TRACE(h.name);
        for (QLineEdit* edit : {f->Edit1, f->Edit2, f->Edit3, f->Edit4}) edit->setText(h.text);
        const int legs = f->ListBox1->count();
        errors.clear();
        Click(f->Button1);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(f->ListBox1->count(), legs + 1);
    }
}

TEST_F(HostileInput, Levelling) {
    TForm6* f = Form6;
    ExpectRejected(f, f->Button1, {f->Edit6, f->Edit1, f->Edit2, f->Edit3, f->Edit4});
    // No failed press counted a station.
    errors.clear();
    Click(f->Button1);
    EXPECT_TRUE(errors.empty());
    const std::vector<std::string> log = Lines(f->Memo1);
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].substr(0, 2), "1 ");
}

} // namespace
