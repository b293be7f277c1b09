#include "forms/app_fixture.h"

#include "calc/numtext.h"
#include "platform/image.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class Pryamaya : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Click(Form1->Button1);
    }
    std::vector<QLabel*> ResultLabels() const {
        return {Form2->Label9, Form2->Label10, Form2->Label11, Form2->Label12};
    }
    std::vector<std::string> Results() const { return Texts(ResultLabels()); }
};

TEST_F(Pryamaya, LayoutAsDesigned) {
    EXPECT_EQ(Form2->windowTitle(), "Form2");
    EXPECT_EQ(Form2->size(), QSize(384, 567));
    // clang-format off
    const std::vector<LayoutRow> rows = {
        {"Button1", {8, 281, 113, 30}, "Вычислить"},
        {"Edit10", {240, 184, 100, 32}, "33,4747"},
        {"Edit9", {56, 184, 100, 32}, "39,4425"},
        {"Edit8", {240, 144, 100, 32}, "39,4425"},
        {"Edit7", {56, 144, 100, 32}, "33,4747"},
        {"Edit6", {240, 104, 100, 32}, "8517354,6"},
        {"Edit5", {120, 104, 100, 32}, "7020153,8"},
        {"Edit4", {240, 64, 100, 32}, "8522105,0"},
        {"Edit3", {120, 64, 100, 32}, "7018153,7"},
        {"Edit2", {240, 24, 100, 32}, "8526855,4"},
        {"Edit1", {120, 24, 100, 32}, "7020153,8"},
        {"Button2", {288, 288, 89, 25}, "Закрыть"},
        {"Label2", {152, 0, 145, 17}, "X                         Y"},
        {"Label1", {8, 32, 120, 17}, "Пункт №1"},
        {"Label3", {8, 72, 120, 17}, "Пункт №2"},
        {"Label4", {8, 112, 120, 17}, "Пункт №3"},
        {"Label6", {8, 152, 25, 17}, "b1"},
        {"Label7", {184, 152, 25, 23}, "b2"},
        {"Label8", {8, 192, 25, 17}, "b3"},
        {"Label5", {184, 192, 25, 17}, "b4"},
        {"Label9", {32, 224, 129, 17}, "x1"},
        {"Label10", {224, 224, 137, 17}, "y1"},
        {"Label11", {32, 248, 129, 17}, "x2"},
        {"Label12", {224, 248, 137, 17}, "y2"},
    };
    // clang-format on
    // The first twelve rows are the tab order.
    ExpectLayout(Form2, rows, 12);

    auto* image = Form2->findChild<TImage*>("Image1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(0, 320, 384, 247));
    Form2->resize(500, 700);
    EXPECT_EQ(image->geometry(), QRect(0, 453, 500, 247));
}

TEST_F(Pryamaya, Calculations) {
    // clang-format off
    const std::vector<PressCase> cases = {
        {"initial values", {}, {"7017303,5", "8524955,1", "7017303,5", "8519254,9"}},
        {"equilateral base", {{Form2->Edit1, "0"}, {Form2->Edit2, "0"}, {Form2->Edit3, "0"}, {Form2->Edit4, "100"}, {Form2->Edit7, "60"}, {Form2->Edit8, "60"}}, {"86,6", "50,0"}},
        {"zero angle", {{Form2->Edit7, "0"}}, {"NAN", "NAN", "7017303,5", "8519254,9"}},
        {"opposite angles", {{Form2->Edit8, "-33,4747"}}, {"-INF", "-INF", "7017303,5", "8519254,9"}},
        {"opposite angles, the other way round", {{Form2->Edit7, "-33,4747"}, {Form2->Edit8, "33,4747"}}, {"-INF", "INF"}},
        {"angles of opposite sign, not opposite", {{Form2->Edit8, "-39,4425"}}, {"6993948,9", "8509384,0"}},
        {"angles adding up to 180", {{Form2->Edit8, "146,5253"}}, {"-8,754009761E18", "-5,836509536E18"}},
        {"33 47 47 in decimal degrees", {{Form2->Edit7, "33,7964"}}, {"7017297,8", "8524974,3"}},
        {"spaces around", {{Form2->Edit7, "  33,4747  "}}, {"7017303,5", "8524955,1"}},
    };
    // clang-format on
    ExpectPressCases(Form2->Button1, ResultLabels(), cases);
}

// A P on the right of the bases is had by numbering the points the other way,
// 3, 2, 1, with the angles b4, b3, b2, b1: each row is then the mirror image
// in its base of the P that the same angles give on the left.
TEST_F(Pryamaya, PointsNumberedTheOtherWayGiveThePointOnTheRight) {
    struct Point {
        double x, y;
    };
    const auto shown = [this](int row) {
        return Point{ParseReal(Results()[2 * row]), ParseReal(Results()[2 * row + 1])};
    };
    const Point p1{7020153.8, 8526855.4}, p2{7018153.7, 8522105.0}, p3{7020153.8, 8517354.6};
    Click(Form2->Button1);
    const Point left[] = {shown(0), shown(1)};

    const std::pair<QLineEdit*, const char*> reversed[] = {
        {Form2->Edit1, "7020153,8"}, {Form2->Edit2, "8517354,6"}, {Form2->Edit5, "7020153,8"},
        {Form2->Edit6, "8526855,4"}, {Form2->Edit7, "33,4747"},   {Form2->Edit8, "39,4425"},
        {Form2->Edit9, "39,4425"},   {Form2->Edit10, "33,4747"},
    };
    for (auto& [edit, text] : reversed) Type(edit, text);
    Click(Form2->Button1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Results(),
              (std::vector<std::string>{"7020786,4", "8520721,4", "7020786,4", "8523488,6"}));

    // Row 1 now lies on base 3-2, row 2 on base 2-1.
    struct Mirror {
        Point left, right, a, b;
    } mirrors[] = {{left[1], shown(0), p2, p3}, {left[0], shown(1), p1, p2}};
    const auto side = [](const Point& a, const Point& b, const Point& p) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (const Mirror& m : mirrors) {
        // A mirror image in the base: as far from each end of it, on its other side.
        for (const Point& end : {m.a, m.b}) {
            EXPECT_NEAR(std::hypot(m.left.x - end.x, m.left.y - end.y),
                        std::hypot(m.right.x - end.x, m.right.y - end.y), 0.1);
        }
        EXPECT_LT(side(m.a, m.b, m.left) * side(m.a, m.b, m.right), 0);
    }
}

TEST_F(Pryamaya, BadFieldOfTheFirstBaseChangesNoLabel) {
    const std::vector<std::string> initial = Results();
    for (QLineEdit* edit :
         {Form2->Edit1, Form2->Edit2, Form2->Edit3, Form2->Edit4, Form2->Edit7, Form2->Edit8}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        const QString old = edit->text();
        Type(edit, "");
        Click(Form2->Button1);
        Type(edit, old);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], "'' is not a valid floating point value.");
        EXPECT_EQ(Results(), initial);
        errors.clear();
    }
}

TEST_F(Pryamaya, BadFieldOfTheSecondBaseLeavesTheNewFirstRow) {
    Type(Form2->Edit9, "39.4425");
    Click(Form2->Button1);
    EXPECT_EQ(errors, std::vector<std::string>{"'39.4425' is not a valid floating point value."});
    EXPECT_EQ(Results(), (std::vector<std::string>{"7017303,5", "8524955,1", "x2", "y2"}));

    // A later first row with the old second row still standing.
    errors.clear();
    Type(Form2->Edit9, "39,4425");
    Click(Form2->Button1);
    Type(Form2->Edit7, "60");
    Type(Form2->Edit6, "1 0");
    Click(Form2->Button1);
    EXPECT_EQ(errors, std::vector<std::string>{"'1 0' is not a valid floating point value."});
    EXPECT_NE(Text(Form2->Label9), "7017303,5");
    EXPECT_EQ(Text(Form2->Label11), "7017303,5");
    EXPECT_EQ(Text(Form2->Label12), "8519254,9");
}

TEST_F(Pryamaya, FirstBadFieldInReadingOrderIsNamed) {
    // Edit3 is read before Edit7, Edit8 before Edit5, Edit6 before Edit9.
    struct Case {
        std::vector<std::pair<QLineEdit*, const char*>> bad;
        const char* named;
    } cases[] = {
        {{{Form2->Edit7, "b7"}, {Form2->Edit3, "b3"}}, "b3"},
        {{{Form2->Edit5, "b5"}, {Form2->Edit8, "b8"}}, "b8"},
        {{{Form2->Edit9, "b9"}, {Form2->Edit6, "b6"}}, "b6"},
        {{{Form2->Edit10, "b10"}, {Form2->Edit9, "b9"}}, "b9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<QString> saved;
        for (auto& [edit, text] : c.bad) {
            saved.push_back(edit->text());
            Type(edit, text);
        }
        Click(Form2->Button1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::string("'") + c.named + "' is not a valid floating point value.");
        errors.clear();
        for (std::size_t k = 0; k < c.bad.size(); ++k) Type(c.bad[k].first, saved[k]);
    }
}

TEST_F(Pryamaya, FieldTextAppearsLiterallyInTheMessage) {
    for (const char* text : {"%s%n%d", "<b>1</b>", "&amp;", "{0}", "\"q\""}) {
        SCOPED_TRACE(text);
        Type(Form2->Edit1, QString::fromUtf8(text));
        Click(Form2->Button1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], std::string("'") + text + "' is not a valid floating point value.");
        errors.clear();
    }
    // Cyrillic letters typed one by one.
    Type(Form2->Edit1, QString::fromUtf8("пять"));
    Click(Form2->Button1);
    EXPECT_EQ(errors, std::vector<std::string>{"'пять' is not a valid floating point value."});
}

} // namespace
