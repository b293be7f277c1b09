#include "platform/memo.h"

#include "platform/controls.h"

#include <QEvent>
#include <QFont>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// QPlainTextEdit lays its text out again in a new font as soon as the font is
// set, which loads that font. Until the memo is first shown or drawn its
// document keeps the application font, so the fixed-pitch font of a hidden
// window's memo loads when that window first appears.
class Memo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void changeEvent(QEvent* event) override {
        const bool fontChange =
            event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange;
        if (fontChange && !fontPassedOn_) {
            // What QPlainTextEdit::changeEvent does, short of passing the font on.
            QAbstractScrollArea::changeEvent(event);
            return;
        }
        QPlainTextEdit::changeEvent(event);
    }

    void showEvent(QShowEvent* event) override {
        PassFontOn();
        QPlainTextEdit::showEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        // Drawn without having been shown, as grab() draws a hidden window.
        PassFontOn();
        QPlainTextEdit::paintEvent(event);
    }

private:
    void PassFontOn() {
        if (fontPassedOn_) return;
        fontPassedOn_ = true;
        document()->setDefaultFont(font());
    }

    bool fontPassedOn_ = false;
};

} // namespace

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text) {
    auto* memo = new Memo(QString::fromUtf8(text), parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setGeometry(left, top, width, height);
    // Before the font: a change of wrap mode measures lines in the widget's
    // font, which would load it.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in the window's tab order.
    memo->setTabChangesFocus(true);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    memo->setFont(font);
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

void JoinLines(const QPlainTextEdit* memo, std::string_view lineBreak,
               const std::function<void(std::string_view)>& piece) {
    const QTextDocument* document = memo->document();
    // The last block's separator is not part of the text.
    const int length = document->characterCount() - 1;
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    std::string utf8;
    constexpr int kStretch = 16384;
    for (int from = 0; from < length;) {
        int to = std::min(length, from + kStretch);
        // A surrogate pair stays in one stretch.
        if (to < length && document->characterAt(to - 1).isHighSurrogate()) --to;
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        // The raw characters: blocks end in U+2029, soft breaks are U+2028,
        // no-break spaces stay.
        const QString text = cursor.selectedText();
        const QChar* const begin = text.constData();
        const QChar* const end = begin + text.size();
        utf8.clear();
        for (const QChar* c = begin; c < end;) {
            const char16_t unit = c->unicode();
            if (unit < 0x80) {
                utf8 += static_cast<char>(unit);
                ++c;
            } else if (unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator) {
                utf8 += lineBreak;
                ++c;
            } else {
                // Other characters as ToUtf8 writes them, a run at a time.
                const QChar* run = c;
                while (c < end && c->unicode() >= 0x80 &&
                       c->unicode() != QChar::ParagraphSeparator &&
                       c->unicode() != QChar::LineSeparator)
                    ++c;
                utf8 += ToUtf8(QString(run, c - run));
            }
        }
        piece(utf8);
        from = to;
    }
}

void AddLine(QPlainTextEdit* memo, std::string_view line) {
    // Appends one block without touching the rest of the document's layout.
    memo->appendPlainText(ToQString(line));
}
