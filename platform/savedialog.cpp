#include "platform/savedialog.h"

#include "platform/savedialog_system.h"

#include <string_view>

namespace {

SaveChooser g_chooser;

} // namespace

bool TSaveDialog::Execute(QWidget* parent) {
    std::optional<std::string> chosen;
    if (g_chooser) {
        chosen = g_chooser(parent, FileName, DefaultExt);
    } else {
        // "*.txt" as the component holds it; the dialogs take "txt".
        std::string_view suffix = DefaultExt;
        if (suffix.starts_with("*.")) suffix.remove_prefix(2);
        chosen = RunSystemSaveDialog(parent, FileName, std::string(suffix));
    }
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

void SetSaveChooser(SaveChooser chooser) { g_chooser = std::move(chooser); }
