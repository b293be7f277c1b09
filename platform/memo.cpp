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

// Appends `text` in UTF-8 as ToUtf8 writes it, with every block end (U+2029)
// and soft break (U+2028) written as `lineBreak`.
void AppendUtf8(QStringView text, std::string_view lineBreak, std::string& out) {
    const QChar* const end = text.end();
    for (const QChar* c = text.begin(); c < end;) {
        const char16_t unit = c->unicode();
        if (unit < 0x80) {
            out += static_cast<char>(unit);
            ++c;
        } else if (unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator) {
            out += lineBreak;
            ++c;
        } else {
            // Other characters a run at a time, so that surrogate pairs stay whole.
            const QChar* run = c;
            while (c < end && c->unicode() >= 0x80 && c->unicode() != QChar::ParagraphSeparator &&
                   c->unicode() != QChar::LineSeparator)
                ++c;
            out += ToUtf8(QString(run, c - run));
        }
    }
}

// The raw characters from `from` to `to`: blocks end in U+2029, soft breaks
// are U+2028, no-break spaces stay.
QString RawText(const QTextDocument* document, int from, int to) {
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The text's length; the last block's separator is not part of it.
int Length(const QTextDocument* document) { return document->characterCount() - 1; }

constexpr std::string_view kCrLf = "\r\n";

// The document's text in UTF-8, lines joined by `lineBreak`, a stretch at a time.
void ReadStretches(const QTextDocument* document, std::string_view lineBreak,
                   const std::function<void(std::string_view)>& piece) {
    const int length = Length(document);
    std::string utf8;
    constexpr int kStretch = 16384;
    for (int from = 0; from < length;) {
        int to = std::min(length, from + kStretch);
        // A surrogate pair stays in one stretch.
        if (to < length && document->characterAt(to - 1).isHighSurrogate()) --to;
        utf8.clear();
        AppendUtf8(RawText(document, from, to), lineBreak, utf8);
        piece(utf8);
        from = to;
    }
}

// A copy of the document's text in UTF-8, lines joined by CR LF. Reading a
// long document back costs far more than writing it out, so the copy follows
// the document as it grows: as long as every change adds text at the end,
// only the added text is read. Any other change leaves the copy stale, and
// it is read afresh when next asked for.
class TextMirror : public QObject {
public:
    explicit TextMirror(QTextDocument* document) : QObject(document), document_(document) {
        connect(document, &QTextDocument::contentsChange, this, &TextMirror::Changed);
        Read([](std::string_view) {});
    }

    static TextMirror* Of(const QTextDocument* document) {
        for (QObject* child : document->children())
            if (auto* mirror = dynamic_cast<TextMirror*>(child)) return mirror;
        return nullptr;
    }

    // Hands the text to `piece` in pieces of whole characters.
    void Read(const std::function<void(std::string_view)>& piece) {
        if (!current_ || length_ != Length(document_)) {
            chunks_.clear();
            ReadStretches(document_, kCrLf, [this](std::string_view text) { Add(text); });
            length_ = Length(document_);
            current_ = true;
        }
        for (const std::string& chunk : chunks_) piece(chunk);
    }

private:
    void Changed(int position, int removed, int added) {
        if (!current_) return;
        const int length = Length(document_);
        // Anything but text added at the end, such as an edit or a reset, may
        // touch what the copy holds.
        if (removed != 0 || position != length_ || position + added != length) {
            current_ = false;
            return;
        }
        const QString addedText = RawText(document_, position, length);
        // The second half of a surrogate pair converts with the first.
        if (!addedText.isEmpty() && addedText.front().isLowSurrogate()) {
            current_ = false;
            return;
        }
        std::string utf8;
        AppendUtf8(addedText, kCrLf, utf8);
        Add(utf8);
        length_ = length;
    }

    // Whole characters, kept in one chunk. The copy grows a chunk at a time
    // and is never moved as a whole.
    void Add(std::string_view text) {
        constexpr std::size_t kChunk = 1 << 16;
        if (chunks_.empty() || chunks_.back().size() + text.size() > kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(std::max(kChunk, text.size()));
        }
        chunks_.back() += text;
    }

    QTextDocument* document_;
    std::vector<std::string> chunks_;
    // The document's length in UTF-16 units that the copy stands for.
    int length_ = 0;
    bool current_ = false;
};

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
    new TextMirror(memo->document());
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
    TextMirror* mirror = lineBreak == kCrLf ? TextMirror::Of(document) : nullptr;
    if (!mirror) {
        ReadStretches(document, lineBreak, piece);
        return;
    }
    mirror->Read(piece);
}

void AddLine(QPlainTextEdit* memo, std::string_view line) {
    // Appends one block without touching the rest of the document's layout.
    memo->appendPlainText(ToQString(line));
}
