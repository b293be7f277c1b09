// The multi-line log box: an editable plain-text memo whose lines are its
// paragraphs, shown in a fixed-pitch font so that columns line up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QWidget;

// Starts with the one line `text` (UTF-8); lines are not wrapped.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, int left, int top, int width, int height,
                        const char* text);

// The lines as the user sees them, in UTF-8; an empty memo is one empty line.
std::vector<std::string> Lines(const QPlainTextEdit* memo);

// The same lines joined by `lineBreak`, handed to `piece` in UTF-8 pieces of
// whole characters. Joined by CR LF they come from a copy that a memo made by
// NewMemo keeps up to date as lines are added, so a long log is not read
// back from the document; otherwise they are read from the document a
// stretch at a time.
void JoinLines(const QPlainTextEdit* memo, std::string_view lineBreak,
               const std::function<void(std::string_view)>& piece);

// Adds a line after the last one, whatever the memo then holds.
void AddLine(QPlainTextEdit* memo, std::string_view line);
