#include "platform/memo.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace
