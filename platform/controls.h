// Controls at their designed geometry, and UTF-8 text across the Qt boundary.
#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

QString ToQString(std::string_view text);
std::string ToUtf8(const QString& text);

// Texts in the UTF-8 of the source files.
QPushButton* NewButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* text, bool wordWrap = false);
QLineEdit* NewEdit(QWidget* parent, const char* name, int left, int top, int width, int height,
                   const char* text);
// A label shows plain text only and takes no focus.
QLabel* NewLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                 const char* text);

// A result label whose text the user can select with the mouse and copy
// (Ctrl+C, context menu); it still takes no tab stop.
QLabel* NewResultLabel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* text);
// Rows of a list that the user can copy: Ctrl+C and the context menu copy
// the selected rows, one per line.
void MakeRowsCopyable(QListWidget* list);
// The name a screen reader announces for a control (UTF-8).
void SetAccessibleName(QWidget* control, const char* name);
// A drop-down list that cannot be edited, with no entries.
QComboBox* NewComboBox(QWidget* parent, const char* name, int left, int top, int width, int height);
// A list box of one-line rows, with no rows.
QListWidget* NewListBox(QWidget* parent, const char* name, int left, int top, int width,
                        int height);

// Appends an entry; adding selects none, so a blank face stays blank.
void AddItem(QComboBox* box, std::string_view text);
// Appends a row.
void AddItem(QListWidget* list, std::string_view text);
// The text of a row; empty when there is no such row.
std::string ItemText(const QListWidget* list, int row);
// The texts of the rows, in UTF-8, stored one after another.
class RowTextView {
public:
    RowTextView(std::string_view texts, const std::vector<std::size_t>& ends)
        : texts_(texts), ends_(ends.data()), size_(ends.size()) {}
    std::size_t size() const { return size_; }
    std::string_view operator[](std::size_t row) const {
        const std::size_t begin = row == 0 ? 0 : ends_[row - 1];
        return std::string_view(texts_.data() + begin, ends_[row] - begin);
    }

private:
    std::string_view texts_;
    const std::size_t* ends_;
    std::size_t size_;
};
// The texts of all rows of a list made by NewListBox, kept as the rows
// change; valid until the list next changes.
RowTextView RowTexts(const QListWidget* list);

std::string Text(const QLineEdit* edit);
void SetText(QLineEdit* edit, std::string_view text);
void SetText(QLabel* label, std::string_view text);
