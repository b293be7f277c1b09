// Controls at their designed geometry, and UTF-8 text across the Qt boundary.
#pragma once

#include <QString>

#include <string>
#include <string_view>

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

std::string Text(const QLineEdit* edit);
void SetText(QLineEdit* edit, std::string_view text);
void SetText(QLabel* label, std::string_view text);
