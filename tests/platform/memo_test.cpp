#include "platform/memo.h"

#include "platform/controls.h"

#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string Joined(const std::vector<std::string>& lines, const std::string& lineBreak) {
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k) text += (k ? lineBreak : "") + lines[k];
    return text;
}

// JoinLines read a stretch at a time gives what Lines gives, joined.
TEST(Memo, JoinLinesIsLinesJoined) {
    const QString astral = QString::fromUtf16(u"\U0001F600");
    QString straddling(16383, QChar('x'));
    straddling += astral + QString(20000, QChar(0x0436)) + astral;
    struct Case {
        const char* name;
        QString text;
    } cases[] = {
        {"header", QString::fromUtf8("№ст №пик назад веред выч сред отметка")},
        {"empty", QString()},
        {"empty last line", QStringLiteral("a\nb\n")},
        {"empty lines only", QStringLiteral("\n\n")},
        {"soft breaks", QStringLiteral("a") + QChar::LineSeparator + QStringLiteral("b") +
                            QChar::LineSeparator + QChar::LineSeparator},
        {"no-break space and tab", QString::fromUtf16(u"1\u00A02\t3")},
        {"astral and Cyrillic", QString::fromUtf16(u"ж\U0001F600ж\nжж")},
        {"lone surrogates", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b\n") +
                                QChar(0xDC00) + QChar(0x0436)},
        {"a surrogate pair across stretches", straddling},
        {"many lines", QString(30000, QChar('\n')) + QStringLiteral("end")},
    };
    QWidget window;
    QPlainTextEdit* memo = NewMemo(&window, "Memo1", 0, 0, 100, 100, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo->setPlainText(c.text);
        for (const std::string lineBreak : {"\r\n", "\n"}) {
            std::string pieces;
            std::size_t count = 0;
            JoinLines(memo, lineBreak, [&](std::string_view piece) {
                pieces += piece;
                ++count;
            });
            EXPECT_EQ(pieces, Joined(Lines(memo), lineBreak));
            EXPECT_LE(count, static_cast<std::size_t>(c.text.size()) / 16384 + 1);
        }
    }
}

std::string JoinedByCrLf(const QPlainTextEdit* memo) {
    std::string text;
    JoinLines(memo, "\r\n", [&](std::string_view piece) { text += piece; });
    return text;
}

// The text joined by CR LF follows every kind of change: lines added, typing
// and deleting anywhere, undo and redo, a pair typed in halves, a new text.
TEST(Memo, JoinedTextFollowsEveryChange) {
    const QString pieces[] = {
        QStringLiteral("145,597"),
        QString::fromUtf16(u"жж №"),
        QString::fromUtf16(u"\U0001F600"),
        QString::fromUtf16(u"1\u00A02"),
        QStringLiteral("a\nb"),
        QStringLiteral("\n"),
        QString(QChar(0xD83D)),
        QString(QChar(0xDE00)),
        QString(),
    };
    QWidget window;
    QPlainTextEdit* memo = NewMemo(&window, "Memo1", 0, 0, 100, 100, "№ст №пик");
    std::mt19937 random(20261216);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto piece = [&] { return pieces[pick(std::size(pieces))]; };
    for (int step = 0; step < 3000; ++step) {
        QTextCursor cursor = memo->textCursor();
        const int length = memo->document()->characterCount() - 1;
        const int op = pick(100);
        if (op < 40) {
            AddLine(memo, ToUtf8(piece()));
        } else if (op < 55) {
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(piece());
        } else if (op < 65) {
            cursor.setPosition(pick(length + 1));
            cursor.insertText(piece());
        } else if (op < 75 && length > 0) {
            const int from = pick(length);
            cursor.setPosition(from);
            cursor.setPosition(std::min(length, from + 1 + pick(5)), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else if (op < 85) {
            memo->undo();
        } else if (op < 93) {
            memo->redo();
        } else if (op < 96) {
            memo->setPlainText(piece());
        } else if (op < 98) {
            memo->clear();
        } else {
            // Formatting only: the characters stay.
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            cursor.select(QTextCursor::Document);
            cursor.mergeCharFormat(bold);
        }
        ASSERT_EQ(JoinedByCrLf(memo), Joined(Lines(memo), "\r\n")) << "step " << step;
    }
}

} // namespace
