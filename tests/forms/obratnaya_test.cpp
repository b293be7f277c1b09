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
    std::vector<QLabel*> ResultLabels() const {
        return {Form3->Label9,  Form3->Label10, Form3->Label11,
                Form3->Label12, Form3->Label13, Form3->Label14};
    }
    std::vector<std::string> Results() const { return Texts(ResultLabels()); }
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
    // clang-format off
    const std::vector<LayoutRow> rows = {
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
    // clang-format on
    EXPECT_EQ(std::string(rows[13].text).find_first_not_of(' ', 1), 29u) << "28 spaces";
    // The first thirteen rows are the tab order.
    ExpectLayout(Form3, rows, 13);
    EXPECT_EQ(Form3->findChildren<QLineEdit*>().size(), 11);
    EXPECT_EQ(Form3->findChildren<QLabel*>().size(), 14);
    EXPECT_EQ(Form3->findChildren<QPushButton*>().size(), 2);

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
    // clang-format off
    const std::vector<PressCase> cases = {
        {"initial values", {}, kInitialResults},
        {"b3 of 115,84", {{Form3->Edit11, "115,84"}}, {"6267800,7", "7622234,0", "7622234,0", "6267801,0", "7622233,2", "7622233,2"}},
        {"b3 equal to b2", {{Form3->Edit11, "74,995"}}, {"6267800,7", "7622234,0", "7622234,0", "-INF", "INF", "INF"}},
        {"b1 of 0", {{Form3->Edit9, "0"}}, nan},
        {"b2 of 0", {{Form3->Edit10, "0"}}, nan},
        {"four equal points", {{Form3->Edit3, "6263553,3"}, {Form3->Edit4, "7619431,7"}, {Form3->Edit5, "6263553,3"}, {Form3->Edit6, "7619431,7"}, {Form3->Edit7, "6263553,3"}, {Form3->Edit8, "7619431,7"}}, nan},
        {"spaces around", {{Form3->Edit9, "  67,663  "}}, kInitialResults},
    };
    // clang-format on
    ExpectPressCases(Form3->Button1, ResultLabels(), cases);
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
