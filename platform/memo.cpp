#include "platform/memo.h"

#include "platform/controls.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text) {
    auto* memo = new QPlainTextEdit(QString::fromUtf8(text), parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(left, top, width, height);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in the window's tab order.
    memo->setTabChangesFocus(true);
    return memo;
}

std::vector<std::string> Lines(const QPlainTextEdit* memo) {
    std::vector<std::string> lines;
    const QTextDocument* document = memo->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Raw block text keeps no-break spaces; a soft break (Shift+Enter)
        // shows as a line of its own.
        for (const QString& line : block.text().split(QChar::LineSeparator))
            lines.push_back(ToUtf8(line));
    }
    return lines;
}

void AddLine(QPlainTextEdit* memo, std::string_view line) {
    // Appends one block without touching the rest of the document's layout.
    memo->appendPlainText(ToQString(line));
}
