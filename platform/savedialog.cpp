#include "platform/savedialog.h"

#include "platform/controls.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

SaveChooser g_chooser;

std::optional<std::string> RunFileDialog(QWidget* parent, const std::string& fileName,
                                         const std::string& defaultExt) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // An existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
#ifndef Q_OS_WIN
    // Qt's own dialog; on Windows the system's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    QString suffix = ToQString(defaultExt);
    if (suffix.startsWith(QLatin1String("*."))) suffix.remove(0, 2);
    dialog.setDefaultSuffix(suffix);
    // Paths are kept in the system's notation, the dialog takes Qt's.
    dialog.selectFile(QDir::fromNativeSeparators(ToQString(fileName)));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return ToUtf8(QDir::toNativeSeparators(QFileInfo(files.front()).absoluteFilePath()));
}

} // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    std::optional<std::string> chosen = g_chooser ? g_chooser(parent, FileName, DefaultExt)
                                                  : RunFileDialog(parent, FileName, DefaultExt);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

void SetSaveChooser(SaveChooser chooser) { g_chooser = std::move(chooser); }
