#include "platform/memo.h"

#include "platform/controls.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QScrollBar>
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
    // a comma for one: true of these fonts, not of a fixed pitch. Arial is
    // on every Windows.
    QFont font = memo->font();
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    memo->setFont(font);
    memo->SetBottomMargin(hiddenBelow);
    return memo;
}

std::string Text(const QPlainTextEdit* memo, std::string_view lineBreak) {
    // The raw text in one read: a block ends in U+2029, a soft break
    // (Shift+Enter) is U+2028 and shows as a line of its own, and no-break
    // spaces stay. Both breaks are E2 80 A8/A9 in UTF-8.
    const QByteArray utf8 = memo->document()->toRawText().toUtf8();
    const std::string_view raw(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::string text;
    text.reserve(raw.size() + (lineBreak.size() > 3 ? raw.size() : 0));
    std::size_t from = 0;
    for (std::size_t at = raw.find('\xE2'); at != std::string_view::npos;
         at = raw.find('\xE2', at + 1)) {
        if (raw.compare(at, 3, "\xE2\x80\xA8") != 0 && raw.compare(at, 3, "\xE2\x80\xA9") != 0)
            continue;
        text.append(raw.substr(from, at - from)).append(lineBreak);
        from = at + 3;
        at += 2;
    }
    text.append(raw.substr(from));
    return text;
}

void AddLine(QPlainTextEdit* memo, std::string_view line) {
    memo->appendPlainText(ToQString(line));
    // Qt follows the new line only while the text cursor is at the end.
    QScrollBar* bar = memo->verticalScrollBar();
    bar->setValue(bar->maximum());
}
