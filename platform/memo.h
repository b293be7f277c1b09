// The multi-line log box: an editable plain-text memo whose lines are its
// paragraphs, in a proportional font in which a digit is two spaces wide.
#pragma once

#include <string>
#include <string_view>

class QPlainTextEdit;
class QWidget;

// Starts with the one line `text` (UTF-8); lines are not wrapped. The lowest
// `hiddenBelow` pixels of the memo are covered by another control: the text
// area stops above them, and the scroll bars keep the memo's full height.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text, int hiddenBelow = 0);

// The lines as the user sees them, in UTF-8, joined by `lineBreak`: an empty
// memo is one empty line.
std::string Text(const QPlainTextEdit* memo, std::string_view lineBreak);

// Adds a line after the last one, whatever the memo then holds, and scrolls
// so that it is in view.
void AddLine(QPlainTextEdit* memo, std::string_view line);
