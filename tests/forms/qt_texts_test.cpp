// Qt's own texts, in dialogs and context menus, in Russian like the rest of
// the program; the error box as it always was.
#include "forms/app_fixture.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// An action's text as the menu shows it, without its mnemonic and shortcut.
std::string Shown(const QAction* action) {
    QString text = action->text().section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

std::vector<std::string> MenuTexts(QMenu* menu) {
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts.push_back(Shown(action));
    return texts;
}

// Runs `look` on the modal widget once it is up, from a timer.
void WhenModal(std::function<bool(QWidget*)> look) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, look] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && look(modal)) timer->deleteLater();
    });
    timer->start();
}

class QtTexts : public AppFixture {};

#ifndef Q_OS_WIN
// Qt's own dialog; on Windows the shell's, in the system's language.
TEST_F(QtTexts, SaveDialogIsInRussian) {
    SetSaveChooser({});
    std::string title, accept, cancel;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return false;
        title = dialog->windowTitle().toStdString();
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        if (buttons) {
            for (QAbstractButton* b : buttons->buttons()) {
                QString text = b->text();
                text.remove(QLatin1Char('&'));
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    accept = text.toStdString();
                if (buttons->buttonRole(b) == QDialogButtonBox::RejectRole)
                    cancel = text.toStdString();
            }
        }
        dialog->reject();
        return true;
    });
    Click(Form1->Button4);
    Click(Form5->Button3);
    EXPECT_EQ(title, "Сохранить как");
    EXPECT_EQ(accept, "Сохранить");
    EXPECT_EQ(cancel, "Отмена");
    EXPECT_TRUE(errors.empty());
}
#endif

TEST_F(QtTexts, ContextMenusAreInRussian) {
    Click(Form1->Button5);
    const std::unique_ptr<QMenu> field(Form6->Edit1->createStandardContextMenu());
    const std::vector<std::string> fieldTexts = MenuTexts(field.get());
    for (const char* text : {"Копировать", "Вставить", "Выделить всё"})
        EXPECT_NE(std::find(fieldTexts.begin(), fieldTexts.end(), text), fieldTexts.end()) << text;
    const std::unique_ptr<QMenu> log(Form6->Memo1->createStandardContextMenu());
    const std::vector<std::string> logTexts = MenuTexts(log.get());
    EXPECT_NE(std::find(logTexts.begin(), logTexts.end(), "Копировать"), logTexts.end());
    for (const std::string& text : logTexts) EXPECT_NE(text, "Copy");
}

// The error box keeps its title, its stop icon and its one OK button.
TEST_F(QtTexts, ErrorBoxIsUnchanged) {
    SetErrorReporter({});
    struct Seen {
        std::string title, text, button;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        std::size_t buttons = 0;
    } seen;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        seen = {box->windowTitle().toStdString(), box->text().toStdString(),
                box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text().toStdString()
                                             : std::string(),
                box->icon(), static_cast<std::size_t>(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    Click(Form1->Button5);
    Type(Form6->Edit1, "abc");
    Click(Form6->Button1);
    EXPECT_EQ(seen.title, "Error");
    EXPECT_EQ(seen.text, "'abc' is not a valid floating point value.");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1u);
    EXPECT_EQ(seen.button, "OK");
}

} // namespace
