// What the user sees of the levelling log and the traverse lists as they
// grow: columns that line up, lines that fit, the newest entries in view.
#include "forms/app_fixture.h"

#include "platform/image.h"
#include "platform/memo.h"
#include "support/memo_lines.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

namespace {

class LogView : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Click(Form1->Button5);
    }
    static QString Line(int k) {
        return QString::fromStdString(Lines(Form6->Memo1).at(static_cast<std::size_t>(k)));
    }
    // Where `piece` starts in log line `k`, in the memo's font.
    static double Start(int k, const char* piece) {
        const QString line = Line(k);
        const qsizetype at = line.indexOf(QString::fromUtf8(piece));
        EXPECT_GE(at, 0) << piece << " in line " << k;
        return QFontMetricsF(Form6->Memo1->font()).horizontalAdvance(line.left(at));
    }
};

// The log's layout counts a digit as two spaces and a comma as one; in the
// memo's font the columns of one station line up.
TEST_F(LogView, ColumnsOfAStationLineUp) {
    EXPECT_EQ(QFontInfo(Form6->Memo1->font()).family(), "DejaVu Sans");
    EXPECT_EQ(Form6->Memo1->font().pixelSize(), Form6->Edit1->font().pixelSize());
    Click(Form6->Button1);
    ASSERT_EQ(Lines(Form6->Memo1).size(), 5u);
    // Each column's start in spaces: 7,625 px and 3,8125 px at 12 px on
    // Linux, 8 and 4 px where the font engine rounds advances to pixels.
    const double space = QFontMetricsF(Form6->Memo1->font()).horizontalAdvance(QLatin1Char(' '));
    // clang-format off
    struct Column { int line1; const char* piece1; int line2; const char* piece2; int spaces; } columns[] = {
        {1, "1352",  2, "6036",    20},
        {1, "474,0", 3, "471,0",   41},
        {3, "878",   4, "5565",    30},
        {1, "145,6", 3, "617,597", 61},
    };
    // clang-format on
    for (const Column& c : columns) {
        SCOPED_TRACE(std::string(c.piece1) + " / " + c.piece2);
        const double first = Start(c.line1, c.piece1);
        const double second = Start(c.line2, c.piece2);
        EXPECT_NEAR(first, second, 1.0);
        EXPECT_NEAR(first, c.spaces * space, 1.0);
    }
}

// Both worked stations and one whose new height has five integer digits fit
// the memo's text area: nothing of a line lies past the right edge.
TEST_F(LogView, StationsFitWithoutScrollingSideways) {
    QPlainTextEdit* memo = Form6->Memo1;
    Click(Form6->Button1);
    Click(Form6->Button1);
    Type(Form6->Edit6, "11873,597");
    Click(Form6->Button1);
    ASSERT_EQ(Text(Form6->Edit6), "12345,597");
    QCoreApplication::processEvents();
    ASSERT_TRUE(memo->verticalScrollBar()->isVisible()) << "13 lines need the vertical bar";

    const QFontMetricsF metrics(memo->font());
    const double margin = memo->document()->documentMargin();
    double widest = 0;
    for (int k = 1; k < memo->document()->blockCount(); ++k) {
        SCOPED_TRACE(Line(k).toStdString());
        widest = std::max(widest, metrics.horizontalAdvance(Line(k)));
        EXPECT_LE(metrics.horizontalAdvance(Line(k)) + 2 * margin, memo->viewport()->width());
    }
    // 78 spaces: 297 px on Linux.
    EXPECT_NEAR(widest, 78 * metrics.horizontalAdvance(QLatin1Char(' ')), 1.0);
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible());
}

// After every press the whole last line stands in the part of the memo that
// the picture leaves uncovered; the first line can still be scrolled to.
TEST_F(LogView, NewestLineStaysAboveThePicture) {
    QPlainTextEdit* memo = Form6->Memo1;
    QWidget* viewport = memo->viewport();
    const int pictureTop = Form6->findChild<TImage*>("Image1")->geometry().top();
    for (int press = 1; press <= 20; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        Click(Form6->Button1);
        QCoreApplication::processEvents();
        QTextCursor end(memo->document()->lastBlock());
        end.movePosition(QTextCursor::EndOfBlock);
        const QRect start = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
        const QRect line = start.united(memo->cursorRect(end));
        EXPECT_TRUE(viewport->rect().contains(line)) << line.top() << ".." << line.bottom();
        const QRect shown(viewport->mapTo(Form6, line.topLeft()),
                          viewport->mapTo(Form6, line.bottomRight()));
        EXPECT_LT(shown.bottom(), pictureTop);
        EXPECT_GE(shown.top(), memo->geometry().top());
    }
    ASSERT_GT(memo->verticalScrollBar()->maximum(), 0);
    memo->verticalScrollBar()->setValue(0);
    EXPECT_GE(memo->cursorRect(QTextCursor(memo->document()->firstBlock())).top(), 0);
}

class TraverseLists : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Click(Form1->Button4);
    }
    static int TopRow(const QListWidget* list) { return list->indexAt(QPoint(2, 2)).row(); }
    static void ExpectSideBySide() {
        EXPECT_GE(TopRow(Form5->ListBox1), 0);
        EXPECT_EQ(TopRow(Form5->ListBox1), TopRow(Form5->ListBox2));
    }
    static void Wheel(QListWidget* list, int notches) {
        const QPointF at(10, 10);
        QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &event);
    }
};

// Each press shows the newest point in both lists, its x beside its y.
TEST_F(TraverseLists, FollowTheNewestLeg) {
    for (int leg = 1; leg <= 30; ++leg) {
        SCOPED_TRACE("leg " + std::to_string(leg));
        Click(Form5->Button1);
        QCoreApplication::processEvents();
        for (const QListWidget* list : {Form5->ListBox1, Form5->ListBox2}) {
            ASSERT_EQ(list->count(), leg);
            const QRect last = list->visualItemRect(list->item(leg - 1));
            EXPECT_TRUE(list->viewport()->rect().contains(last))
                << list->objectName().toStdString();
        }
        ExpectSideBySide();
    }
    EXPECT_GT(TopRow(Form5->ListBox1), 0) << "30 rows do not fit; the lists scrolled";
}

// Scrolling one list by wheel, bar or keys scrolls the other to the same rows.
TEST_F(TraverseLists, ScrollAsOne) {
    for (int leg = 0; leg < 30; ++leg) Click(Form5->Button1);
    QCoreApplication::processEvents();
    QListWidget* x = Form5->ListBox1;
    QListWidget* y = Form5->ListBox2;
    struct Step {
        const char* name;
        std::function<void()> scroll;
    } steps[] = {
        {"wheel up on Y", [&] { Wheel(y, 2); }},
        {"wheel down on X", [&] { Wheel(x, -1); }},
        {"bar of X a row up",
         [&] { x->verticalScrollBar()->triggerAction(QScrollBar::SliderSingleStepSub); }},
        {"bar of Y dragged to the top", [&] { y->verticalScrollBar()->setSliderPosition(0); }},
        // A list takes its first row as current when it gets the focus.
        {"End key in Y",
         [&] {
             y->setFocus();
             QTest::keyClick(y, Qt::Key_End);
         }},
        {"Home key in Y", [&] { QTest::keyClick(y, Qt::Key_Home); }},
        {"End key in X",
         [&] {
             x->setFocus();
             QTest::keyClick(x, Qt::Key_End);
         }},
        // The first PageUp only moves to the top row in view.
        {"PageUp key twice in X",
         [&] {
             QTest::keyClick(x, Qt::Key_PageUp);
             QTest::keyClick(x, Qt::Key_PageUp);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = TopRow(x);
        step.scroll();
        QCoreApplication::processEvents();
        EXPECT_NE(TopRow(x), before) << "the step scrolled";
        ExpectSideBySide();
    }
}

} // namespace
