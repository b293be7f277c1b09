#include "platform/memo.h"
#include "support/memo_lines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The memo's lines are its blocks, a soft break splitting one; characters
// whose UTF-8 resembles a break's (E2 80 ..) stay whole.
TEST(Memo, LinesAsTheUserSeesThem) {
    // clang-format off
    struct Case { const char* name; QString text; std::vector<std::string> lines; } cases[] = {
        {"empty",                QString(),                                   {""}},
        {"one line",             QStringLiteral("№ст №пик"),                  {"№ст №пик"}},
        {"ends with a break",    QStringLiteral("a\nb\n"),                    {"a", "b", ""}},
        {"empty lines",          QStringLiteral("\n\nx"),                     {"", "", "x"}},
        {"soft break",           QStringLiteral("a") + QChar(0x2028) + "b",   {"a", "b"}},
        {"no-break space kept",  QStringLiteral("1") + QChar(0x00A0) + "2",   {"1\u00A02"}},
        {"dash and dagger",      QStringLiteral("–†‰"),                       {"–†‰"}},
        {"outside the BMP",      QStringLiteral("\U0001F4CF м"),              {"\U0001F4CF м"}},
        {"carriage return",      QStringLiteral("a\r\nb\rc"),                 {"a", "b", "c"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QPlainTextEdit* memo = NewMemo(&window, "Memo1", 0, 0, 100, 100, "");
        QTextCursor(memo->document()).insertText(c.text);
        EXPECT_EQ(Lines(memo), c.lines);
        std::string joined;
        for (std::size_t k = 0; k < c.lines.size(); ++k) joined += (k ? "\r\n" : "") + c.lines[k];
        EXPECT_EQ(Text(memo, "\r\n"), joined);
    }
}

// A line added goes after whatever the memo holds, and comes into view.
TEST(Memo, AddedLinesFollowTheTextAndShow) {
    QWidget window;
    window.resize(200, 200);
    QPlainTextEdit* memo = NewMemo(&window, "Memo1", 0, 0, 200, 120, "header", 40);
    window.show();
    for (int k = 0; k < 29; ++k) AddLine(memo, "line " + std::to_string(k));
    // The user has scrolled back to the top and left the cursor there.
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
    AddLine(memo, "line 29");
    const std::vector<std::string> lines = Lines(memo);
    ASSERT_EQ(lines.size(), 31u);
    EXPECT_EQ(lines.front(), "header");
    EXPECT_EQ(lines.back(), "line 29");
    const QRect last = memo->cursorRect(QTextCursor(memo->document()->lastBlock()));
    EXPECT_TRUE(memo->viewport()->rect().contains(last));
    EXPECT_LE(memo->viewport()->height(), 120 - 40);
}

} // namespace
