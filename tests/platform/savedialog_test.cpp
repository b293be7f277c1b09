#include "platform/savedialog.h"

#include "support/scratch.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Answers the real dialog once it is up: `act` gets it with the proposed
// name as the dialog shows it. A question box afterwards fails the test
// and cancels the dialog.
class Answerer {
public:
    explicit Answerer(std::function<void(QFileDialog*, const QString& proposed)> act)
        : act_(std::move(act)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start();
    }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ADD_FAILURE() << "asked: " << box->text().toStdString();
            box->reject();
            asked_ = true;
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog && asked_) dialog->reject();
        if (!dialog || done_) return;
        done_ = true;
        // Acted on from the dialog's own loop, so that this timer can still
        // see a box that the answer brings up.
        QTimer::singleShot(0, dialog, [this, dialog] {
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            act_(dialog, name ? name->text() : QString());
        });
    }

    std::function<void(QFileDialog*, const QString&)> act_;
    QTimer timer_;
    bool done_ = false;
    bool asked_ = false;
};

void Type(QFileDialog* dialog, const std::string& name) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(name));
    QTest::keyClick(edit, Qt::Key_Return);
}

TEST(SaveDialog, RealDialogConfirmsCancelsAndReplacesWithoutAsking) {
    SetSaveChooser({});
    TempDir dir;
    WriteBytes(dir / "old.txt", "old");
    TSaveDialog dialog;
    dialog.FileName = dir / "1.txt";
    dialog.DefaultExt = "*.txt";

    QString proposed;
    // A name typed without an extension gets the default one.
    {
        Answerer answer([&](QFileDialog* d, const QString& shown) {
            proposed = shown;
            Type(d, "out");
        });
        EXPECT_TRUE(dialog.Execute(nullptr));
    }
    EXPECT_EQ(proposed, "1.txt");
    EXPECT_EQ(dialog.FileName, dir / "out.txt");

    // Cancelling keeps the proposal.
    {
        Answerer answer([&](QFileDialog* d, const QString& shown) {
            proposed = shown;
            d->reject();
        });
        EXPECT_FALSE(dialog.Execute(nullptr));
    }
    EXPECT_EQ(proposed, "out.txt");
    EXPECT_EQ(dialog.FileName, dir / "out.txt");

    // An existing file is chosen without a question.
    {
        Answerer answer([&](QFileDialog* d, const QString&) { Type(d, "old.txt"); });
        EXPECT_TRUE(dialog.Execute(nullptr));
    }
    EXPECT_EQ(dialog.FileName, dir / "old.txt");
    EXPECT_EQ(ReadBytes(dir / "old.txt"), "old");
}

} // namespace
