#include "platform/memo.h"

#include "platform/controls.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// A plain-text edit whose text area can end above its lower edge.
class Memo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    void SetBottomMargin(int pixels) { setViewportMargins(0, 0, 0, pixels); }
};

} // namespace

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text, int hiddenBelow) {
    auto* memo = new Memo(QString::fromUtf8(text), parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(left, top, width, height);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in the window's tab order.
    memo->setTabChangesFocus(true);
    // The log's columns are laid out in spaces, a digit standing for two and
    // a comma for one: true of these fonts, not of a fixed pitch.
    QFont font = memo->font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    memo->setFont(font);
    memo->SetBottomMargin(hiddenBelow);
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
    memo->appendPlainText(ToQString(line));
    // Qt follows the new line only while the text cursor is at the end.
    QScrollBar* bar = memo->verticalScrollBar();
    bar->setValue(bar->maximum());
}
