#include "platform/memo.h"

#include "platform/controls.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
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

// The memo as a plain QPlainTextEdit with its font set right away.
QPlainTextEdit* EagerMemo(QWidget* parent, const QString& text) {
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setGeometry(8, 16, 369, 193);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);
    return memo;
}

// The window's picture, with no text cursor: whether it shows depends on focus
// and the blink timer.
QImage Drawn(QWidget* window, bool show) {
    for (QPlainTextEdit* memo : window->findChildren<QPlainTextEdit*>()) memo->setCursorWidth(0);
    if (show) {
        window->show();
        QApplication::processEvents();
    }
    return window->grab().toImage();
}

int DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

// The memo takes its fixed-pitch font late; what it draws is what a memo
// given the font at once draws, shown or only drawn as a hidden window.
TEST(Memo, DrawsAsAMemoGivenItsFontAtOnce) {
    QString many;
    for (int k = 0; k < 40; ++k) many += QStringLiteral("%1 Абв     7020153,8\n").arg(k);
    struct Case {
        const char* name;
        QString text;
        bool show;
    } cases[] = {
        {"header, hidden", QString::fromUtf8("№ст №пик назад веред выч сред отметка"), false},
        {"header, shown", QString::fromUtf8("№ст №пик назад веред выч сред отметка"), true},
        {"more lines than fit, hidden", many, false},
        {"more lines than fit, shown", many, true},
        {"a line wider than the box, shown", QString(80, QChar(0x2116)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window, reference;
        for (QWidget* w : {&window, &reference}) w->resize(384, 240);
        QPlainTextEdit* memo = NewMemo(&window, "Memo1", 8, 16, 369, 193, "");
        memo->setPlainText(c.text);
        EagerMemo(&reference, c.text);
        const QImage expected = Drawn(&reference, c.show);
        EXPECT_EQ(DifferingPixels(Drawn(&window, c.show), expected), 0);
    }
}

// After it first shows, the memo follows a change of its font at once.
TEST(Memo, FollowsALaterFontChange) {
    QWidget window, reference;
    for (QWidget* w : {&window, &reference}) w->resize(384, 240);
    const QString text = QString::fromUtf8("№ст №пик назад веред выч сред отметка");
    QPlainTextEdit* memo = NewMemo(&window, "Memo1", 8, 16, 369, 193, "");
    memo->setPlainText(text);
    QPlainTextEdit* eager = EagerMemo(&reference, text);
    Drawn(&window, true);
    Drawn(&reference, true);
    for (QPlainTextEdit* m : {memo, eager}) {
        QFont font = m->font();
        font.setPixelSize(20);
        m->setFont(font);
    }
    EXPECT_EQ(memo->document()->defaultFont().pixelSize(), 20);
    const QImage expected = Drawn(&reference, false);
    EXPECT_EQ(DifferingPixels(Drawn(&window, false), expected), 0);
}

} // namespace
