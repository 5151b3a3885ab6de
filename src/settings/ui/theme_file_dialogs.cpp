/*
 * Runs theme export and import in two steps: a dialog that asks for a path without blocking, then
 * a function that handles the chosen path. Everything the second step needs is carried by value in
 * the dialog's callback, with the workspace as a guarded pointer, since the first step has long
 * returned by then. Outcomes are reported as status messages.
 */
#include "settings/ui/theme_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <cerrno>
#include <functional>

#include "data/translation.h"
#include "platform/fs.h"
#include "settings/theme_file.h"
#include "workspace/appearance_commands.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

void open_file_dialog(StoryWorkspace& workspace, QFileDialog::AcceptMode mode,
                      std::function<void(const std::string&)> chosen) {
    // The dialog needs a window as its parent, so without a view nothing opens.
    if (!workspace.view()) return;
    auto* dialog = new QFileDialog(workspace.view()->window());
    dialog->setObjectName(mode == QFileDialog::AcceptSave ? "theme-export-dialog"
                                                          : "theme-import-dialog");
    // Nobody keeps a pointer to the dialog; it deletes itself once closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                        : QFileDialog::ExistingFile);
    dialog->setDirectory(QDir::currentPath());
    if (mode == QFileDialog::AcceptSave) dialog->selectFile(theme_file_default_name);
    dialog->setWindowModality(Qt::WindowModal);
    // A cancelled dialog does not emit this signal, so `chosen` is not called and no message
    // appears.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen](const QString& path) { chosen(path.toStdString()); });
    // Returns at once; the answer arrives later through the signal.
    dialog->open();
}

void say(StoryWorkspace& workspace, std::string_view key) {
    workspace.update([key](WorkspaceState& s) { s.notes.set_status_message(tr(key), note_now()); });
}

}  // namespace

void export_theme_file(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> handle(&workspace);
    // Exports the theme as it was when the dialog opened, whatever changes before a path is
    // chosen.
    const std::string text = current_theme_export_text(workspace.state().current_settings);
    open_file_dialog(workspace, QFileDialog::AcceptSave, [handle, text](const std::string& path) {
        theme_export_chosen(handle, path, text);
    });
}

void pick_theme_file_to_import(StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> handle(&workspace);
    open_file_dialog(workspace, QFileDialog::AcceptOpen,
                     [handle](const std::string& path) { theme_import_chosen(handle, path); });
}

void theme_export_chosen(QPointer<StoryWorkspace> workspace, const std::string& path,
                         const std::string& text) {
    if (!workspace) return;
    // A failed write says nothing: only a file really written is "exported".
    if (!atomic_write(path, text, 0644)) return;
    say(*workspace, "theme exported");
}

void theme_import_chosen(QPointer<StoryWorkspace> workspace, const std::string& path) {
    if (!workspace) return;
    // The size limit makes the read fail instead of loading a huge file; that failure is told
    // apart below by its error code.
    Result<std::string> text = read_whole_file(path, max_theme_file_bytes);
    if (!text) {
        // An unreadable file is silent; one too large to be a theme is no theme file.
        if (text.error().code == EFBIG) say(*workspace, "invalid theme file");
        return;
    }
    workspace->update([&](WorkspaceState& s) {
        const bool valid = import_theme_file_text(s, *text);
        s.notes.set_status_message(tr(valid ? "theme imported" : "invalid theme file"),
                                   note_now());
    });
}

}  // namespace tovimar
