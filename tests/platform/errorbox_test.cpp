#include "platform/errorbox.h"

#include "calc/failure.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(ErrorBox, PeriodRule) {
    struct Case {
        std::string message, shown;
    } cases[] = {
        {"'abc' is not a valid floating point value", "'abc' is not a valid floating point value."},
        {"", ""},
        {"Ends with a period.", "Ends with a period."},
        {"ends with a dash -", "ends with a dash -"},  // '-' is U+002D
        {"ends with a slash/", "ends with a slash/."}, // '/' is U+002F
        {"ends with a space ", "ends with a space "},
        {std::string("nul\0", 4), std::string("nul\0", 4)},
        {"Пункт", "Пункт."},
        {"'1' ends in a quote'", "'1' ends in a quote'"}, // apostrophe U+0027
        {"digit 5", "digit 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

TEST(ErrorBox, GuardReportsAndStopsTheHandler) {
    std::vector<std::string> shown;
    SetErrorReporter([&](const std::string& text) { shown.push_back(text); });
    int steps = 0;
    RunGuarded([&] {
        ++steps;
        throw Failure(std::string("a\0b", 3));
        ++steps;
    });
    RunGuarded([&] { throw std::runtime_error("plain"); });
    RunGuarded([&] { ++steps; });
    SetErrorReporter({});
    EXPECT_EQ(steps, 2);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string("a\0b.", 4));
    EXPECT_EQ(shown[1], "plain.");
}

TEST(ErrorBox, RealBoxIsModalCriticalWithOneOkAndPlainText) {
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        int buttons = 0;
        bool okWasTheButton = false;
    } seen;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        seen.buttons = static_cast<int>(box->buttons().size());
        seen.okWasTheButton = box->button(QMessageBox::Ok) != nullptr;
        box->button(QMessageBox::Ok)->click();
        timer.stop();
    });
    timer.start();
    SetErrorReporter({});
    RunGuarded([] { throw Failure("'<b>1</b> %s' is not a valid floating point value"); });
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.text, "'<b>1</b> %s' is not a valid floating point value.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.okWasTheButton);
}

} // namespace
