#include "forms/app_fixture.h"

#include "calc/numtext.h"

#include <QLocale>
#include <QTimer>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

template <int N> class Recording : public TForm {
public:
    Recording() : TForm("Recording", QStringLiteral("Recording"), 100, 100) {
        g_events.push_back("create " + std::to_string(N));
    }
    void FormCreate() override {
        g_events.push_back("FormCreate " + std::to_string(N) + (isVisible() ? " visible" : ""));
    }
};

Recording<1>* First = nullptr;
Recording<2>* Second = nullptr;
Recording<3>* Third = nullptr;

TEST(Application, CreatesInRegistrationOrderEachFollowedByItsHandler) {
    g_events.clear();
    int argc = 1;
    char name[] = "geocalc";
    char* argv[] = {name, nullptr};
    {
        TApplication app(argc, argv);
        app.CreateForm(First);
        app.CreateForm(Second);
        app.CreateForm(Third);
        EXPECT_TRUE(g_events.empty()) << "registering creates nothing";
        app.CreateForms();
        EXPECT_EQ(g_events, (std::vector<std::string>{"create 1", "FormCreate 1", "create 2",
                                                      "FormCreate 2", "create 3", "FormCreate 3"}));
        EXPECT_EQ(app.MainForm(), First);
        EXPECT_FALSE(First->isVisible());
        app.ShowMainForm();
        EXPECT_TRUE(First->isVisible());
        EXPECT_FALSE(Second->isVisible());
        EXPECT_FALSE(Third->isVisible());
    }
    EXPECT_EQ(First, nullptr);
    EXPECT_EQ(Third, nullptr);
}

class Startup : public AppFixture {};

TEST_F(Startup, OnlyTheMenuIsVisibleAndTheCommaIsInForce) {
    EXPECT_TRUE(Form1->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{Form2, Form3, Form4, Form5, Form6})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    int visible = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) visible += w->isVisible();
    EXPECT_EQ(visible, 1);
    EXPECT_EQ(app->MainForm(), Form1);
    EXPECT_EQ(QCoreApplication::applicationName(), "forms_tests");

    EXPECT_EQ(DecimalSeparator(), u',');
    // A decimal point is refused even where the regional settings use it.
    Form2->Show();
    Type(Form2->Edit1, "7020153.8");
    Click(Form2->Button1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "'7020153.8' is not a valid floating point value.");
    EXPECT_EQ(FormatFixed(0.25), "0,3");
}

TEST_F(Startup, PlatformSeparatorHoldsUntilTheFirstTaskWindowIsCreated) {
    // A fresh application before its windows exist reads the platform's.
    app.reset();
    int argc = 1;
    char name[] = "geocalc";
    char* argv[] = {name, nullptr};
    TApplication fresh(argc, argv);
    const QString point = QLocale::system().decimalPoint();
    EXPECT_EQ(DecimalSeparator(), point.front().unicode());
    fresh.CreateForm(Form1);
    fresh.CreateForm(Form2);
    fresh.CreateForms();
    EXPECT_EQ(DecimalSeparator(), u',');
}

TEST(MainMenu, ButtonsAsDesignedAndFollowTheWidth) {
    int argc = 1;
    char name[] = "geocalc";
    char* argv[] = {name, nullptr};
    TApplication app(argc, argv);
    app.CreateForm(Form1);
    app.CreateForms();
    app.ShowMainForm();
    EXPECT_EQ(Form1->windowTitle(), "Form1");
    EXPECT_EQ(Form1->size(), QSize(384, 567));
    struct Row {
        QPushButton* button;
        QRect rect;
        const char* text;
    } rows[] = {
        {Form1->Button1, {0, 0, 384, 44}, "Прямая засечка"},
        {Form1->Button2, {0, 44, 384, 44}, "Обратная засечка"},
        {Form1->Button3, {0, 88, 384, 44}, "Линейная засечка"},
        {Form1->Button4, {0, 132, 384, 45}, "Полигонометрический ход"},
        {Form1->Button5, {0, 177, 384, 44}, "Нивелирование"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.button->geometry(), r.rect);
        EXPECT_EQ(r.button->text().toStdString(), r.text);
    }
    // Tab order follows the table.
    QWidget* w = Form1->Button1;
    for (const Row& r : rows) {
        EXPECT_EQ(w, r.button);
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
    }
    Form1->resize(200, 600);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(r.button->geometry(), QRect(0, r.rect.top(), 200, r.rect.height()));
    }
}

class Lifecycle : public AppFixture {};

TEST_F(Lifecycle, MenuShowsOneInstanceAndRaisesIt) {
    struct Item {
        QPushButton* button;
        TForm* form;
    } items[] = {{Form1->Button1, Form2},
                 {Form1->Button2, Form3},
                 {Form1->Button3, Form4},
                 {Form1->Button4, Form5},
                 {Form1->Button5, Form6}};
    const auto before = QApplication::topLevelWidgets().size();
    for (const Item& item : items) {
        Click(item.button);
        Click(item.button);
        EXPECT_TRUE(item.form->isVisible()) << item.form->objectName().toStdString();
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), before);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Lifecycle, ClosingATaskWindowHidesItAndKeepsItsTexts) {
    Click(Form1->Button1);
    Type(Form2->Edit7, "60");
    Click(Form2->Button1);
    const std::string label9 = Text(Form2->Label9);
    Click(Form2->Button2);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    Click(Form1->Button1);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Text(Form2->Edit7), "60");
    EXPECT_EQ(Text(Form2->Label9), label9);

    // The title bar's close box behaves as the close button.
    EXPECT_TRUE(Form2->close());
    EXPECT_FALSE(Form2->isVisible());
    Form2->Show();
    EXPECT_EQ(Text(Form2->Edit7), "60");
}

TEST_F(Lifecycle, ClosingTheMainWindowEndsTheLoopWithTaskWindowsOpen) {
    Click(Form1->Button1);
    Click(Form1->Button5);
    bool timedOut = false;
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    QTimer::singleShot(5000, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(Lifecycle, AFailureInOneWindowLeavesAllWorking) {
    Click(Form1->Button1);
    Type(Form2->Edit1, "abc");
    Click(Form2->Button1);
    ASSERT_EQ(errors, std::vector<std::string>{"'abc' is not a valid floating point value."});
    Type(Form2->Edit1, "7020153,8");
    Click(Form2->Button1);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Text(Form2->Label12), "8519254,9");
    Click(Form1->Button2);
    EXPECT_TRUE(Form3->isVisible());
}

} // namespace

namespace {

class Look : public AppFixture {};

TEST_F(Look, NoLabelTextIsClippedInAnyWindow) {
    for (TForm* form : std::initializer_list<TForm*>{Form1, Form2, Form3, Form4, Form5, Form6}) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->Show();
        ExpectNoLabelClipped(form);
    }
}

} // namespace
