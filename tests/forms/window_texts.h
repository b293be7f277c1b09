// Everything a window shows as text, by control name, for checking that a
// press or a save changed nothing it should not.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QWidget>

#include <map>
#include <string>

using WindowTexts = std::map<std::string, std::string>;

// Fields, labels, list rows, drop-down entries (and the picked one) and the
// memo of a window's own controls.
inline WindowTexts TextsOf(const QWidget* form) {
    WindowTexts texts;
    for (const QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const std::string name = w->objectName().toStdString();
        if (name.empty()) continue;
        QStringList parts;
        if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
            parts << edit->text();
        } else if (auto* label = qobject_cast<const QLabel*>(w)) {
            parts << label->text();
        } else if (auto* list = qobject_cast<const QListWidget*>(w)) {
            for (int k = 0; k < list->count(); ++k) parts << list->item(k)->text();
        } else if (auto* box = qobject_cast<const QComboBox*>(w)) {
            for (int k = 0; k < box->count(); ++k) parts << box->itemText(k);
            parts << QStringLiteral("current %1").arg(box->currentIndex());
        } else if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
            parts << memo->toPlainText();
        } else {
            continue;
        }
        texts[name] = parts.join(QChar('\n')).toStdString();
    }
    return texts;
}

// Puts back the texts of the fields and labels.
inline void RestoreTexts(QWidget* form, const WindowTexts& texts) {
    for (const auto& [name, text] : texts) {
        QWidget* w =
            form->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setText(QString::fromStdString(text));
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(QString::fromStdString(text));
    }
}
