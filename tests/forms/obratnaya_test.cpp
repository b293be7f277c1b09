#include "forms/app_fixture.h"

#include "platform/image.h"

#include <QFontMetricsF>

#include <string>
#include <utility>
#include <vector>

namespace {

class Obratnaya : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Click(Form1->Button2);
    }
    std::vector<std::string> Results() const {
        return {Text(Form3->Label9),  Text(Form3->Label10), Text(Form3->Label11),
                Text(Form3->Label12), Text(Form3->Label13), Text(Form3->Label14)};
    }
    // The fields in the order the press reads them.
    std::vector<QLineEdit*> ReadingOrder() const {
        return {Form3->Edit1, Form3->Edit2, Form3->Edit3, Form3->Edit4,  Form3->Edit5, Form3->Edit6,
                Form3->Edit7, Form3->Edit8, Form3->Edit9, Form3->Edit10, Form3->Edit11};
    }
};

const std::vector<std::string> kInitialResults = {"6267800,7", "7622234,0", "7622234,0",
                                                  "6272382,2", "7608470,3", "7608470,3"};

TEST_F(Obratnaya, LayoutAsDesigned) {
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->windowTitle(), "Form3");
    EXPECT_EQ(Form3->size(), QSize(384, 567));
    struct Row {
        const char* name;
        QRect rect;
        const char* text;
    } rows[] = {
        {"Button1", {8, 184, 105, 25}, "Вычислить"},
        {"Edit11", {288, 144, 73, 32}, "92,41"},
        {"Edit10", {160, 144, 73, 32}, "74,995"},
        {"Edit9", {48, 144, 65, 32}, "67,663"},
        {"Edit8", {264, 112, 100, 32}, "7627814,6"},
        {"Edit7", {128, 112, 100, 32}, "6258417,4"},
        {"Edit6", {264, 80, 100, 32}, "7626342,4"},
        {"Edit5", {128, 80, 100, 32}, "6266433,2"},
        {"Edit4", {264, 48, 100, 32}, "7621353,2"},
        {"Edit3", {128, 48, 100, 32}, "6267973,2"},
        {"Edit2", {264, 16, 100, 32}, "7619431,7"},
        {"Edit1", {128, 16, 100, 32}, "6263553,3"},
        {"Button2", {0, 296, 89, 28}, "Закрыть"},
        {"Label1", {168, 0, 120, 17}, "X                            Y"},
        {"Label2", {8, 24, 120, 17}, "1 пункт"},
        {"Label3", {8, 56, 120, 17}, "2 пункт"},
        {"Label4", {8, 88, 120, 17}, "3 пункт"},
        {"Label5", {8, 120, 120, 17}, "4 пункт"},
        {"Label6", {8, 152, 25, 17}, "b1"},
        {"Label7", {128, 152, 25, 17}, "b2"},
        {"Label8", {248, 152, 25, 17}, "b3"},
        {"Label9", {120, 192, 105, 17}, "x1"},
        {"Label10", {248, 192, 113, 17}, "y1"},
        {"Label11", {248, 216, 113, 17}, "y2"},
        {"Label12", {120, 248, 105, 17}, "Label12"},
        {"Label13", {248, 248, 121, 17}, "Label13"},
        {"Label14", {248, 272, 121, 17}, "Label14"},
    };
    EXPECT_EQ(std::string(rows[13].text).find_first_not_of(' ', 1), 29u) << "28 spaces";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto* w = Form3->findChild<QWidget*>(r.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), r.rect);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(Text(edit), r.text);
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(Text(label), r.text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->focusPolicy() & Qt::TabFocus) << "no tab stop";
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(button->text().toStdString(), r.text);
        }
    }
    EXPECT_EQ(Form3->findChildren<QLineEdit*>().size(), 11);
    EXPECT_EQ(Form3->findChildren<QLabel*>().size(), 14);
    EXPECT_EQ(Form3->findChildren<QPushButton*>().size(), 2);

    // Tab order: the first thirteen rows, then round to the first again.
    std::vector<std::string> chain;
    for (int k = 0; k < 13; ++k) chain.push_back(rows[k].name);
    chain.push_back(rows[0].name);
    EXPECT_EQ(TabChain(Form3->Button1, 13), chain);

    auto* image = Form3->findChild<TImage*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 328, 384, 239));
    Form3->resize(500, 700);
    EXPECT_EQ(image->geometry(), QRect(0, 461, 500, 239));
}

TEST_F(Obratnaya, NoTextIsClipped) {
    ExpectNoLabelClipped(Form3);
    Click(Form3->Button1);
    ExpectNoLabelClipped(Form3);
    Type(Form3->Edit11, "74,995");
    Click(Form3->Button1);
    ExpectNoLabelClipped(Form3);
}

TEST_F(Obratnaya, Calculations) {
    const std::vector<std::string> nan(6, "NAN");
    struct Case {
        const char* name;
        std::vector<std::pair<QLineEdit*, const char*>> edits;
        std::vector<std::string> labels;
    } cases[] = {
        {"initial values", {}, kInitialResults},
        {"b3 of 115,84",
         {{Form3->Edit11, "115,84"}},
         {"6267800,7", "7622234,0", "7622234,0", "6267801,0", "7622233,2", "7622233,2"}},
        {"b3 equal to b2",
         {{Form3->Edit11, "74,995"}},
         {"6267800,7", "7622234,0", "7622234,0", "-INF", "INF", "INF"}},
        {"b1 of 0", {{Form3->Edit9, "0"}}, nan},
        {"b2 of 0", {{Form3->Edit10, "0"}}, nan},
        {"four equal points",
         {{Form3->Edit3, "6263553,3"},
          {Form3->Edit4, "7619431,7"},
          {Form3->Edit5, "6263553,3"},
          {Form3->Edit6, "7619431,7"},
          {Form3->Edit7, "6263553,3"},
          {Form3->Edit8, "7619431,7"}},
         nan},
        {"spaces around", {{Form3->Edit9, "  67,663  "}}, kInitialResults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QString> saved;
        for (auto& [edit, text] : c.edits) {
            saved.push_back(edit->text());
            Type(edit, QString::fromUtf8(text));
        }
        Click(Form3->Button1);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(Results(), c.labels);
        for (std::size_t k = 0; k < c.edits.size(); ++k) Type(c.edits[k].first, saved[k]);
    }
}

TEST_F(Obratnaya, FirstBadFieldInReadingOrderIsNamed) {
    ExpectFirstBadFieldNamed(ReadingOrder(), Form3->Button1);
}

TEST_F(Obratnaya, FailedPressChangesNoLabel) {
    // Before any result, and after one, for each field alone being bad.
    for (bool computed : {false, true}) {
        if (computed) {
            Type(Form3->Edit11, "115,84");
            Click(Form3->Button1);
            Type(Form3->Edit11, "92,41");
        }
        const std::vector<std::string> before = Results();
        for (QLineEdit* edit : ReadingOrder()) {
            SCOPED_TRACE(edit->objectName().toStdString() + (computed ? " after a result" : ""));
            const QString old = edit->text();
            Type(edit, "1.5");
            Click(Form3->Button1);
            Type(edit, old);
            EXPECT_EQ(errors,
                      std::vector<std::string>{"'1.5' is not a valid floating point value."});
            EXPECT_EQ(Results(), before);
            errors.clear();
        }
    }
}

TEST_F(Obratnaya, EmptyFieldIsNamedAsEmpty) {
    Type(Form3->Edit5, "");
    Click(Form3->Button1);
    EXPECT_EQ(errors, std::vector<std::string>{"'' is not a valid floating point value."});
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"x1", "y1", "y2", "Label12", "Label13", "Label14"}));
}

TEST_F(Obratnaya, TextsSurviveCloseAndReopen) {
    Type(Form3->Edit11, "115,84");
    Click(Form3->Button1);
    const std::vector<std::string> shown = Results();
    Click(Form3->Button2);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    Click(Form1->Button2);
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Text(Form3->Edit11), "115,84");
    EXPECT_EQ(Text(Form3->Edit1), "6263553,3");
    EXPECT_EQ(Results(), shown);
    EXPECT_EQ(Text(Form3->Label12), "6267801,0");
    EXPECT_TRUE(errors.empty());
}

} // namespace
