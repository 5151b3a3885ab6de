/*
 * Turns requests from panes into changes of the workspace state. Extract and compress start a task
 * inside one `update` and leave a timer to poll it, drops and file opening are handed on in a
 * single `update`, and the folder prompt answers later through its callback. Each request returns
 * early without a workspace.
 */
#include "workspace/ui/workspace_pane_link.h"

#include <QFileDialog>

#include "commands/opener_commands.h"
#include "workspace/archive_tasks.h"
#include "workspace/clipboard_paste.h"
#include "workspace/ui/story_workspace.h"
#include "workspace/ui/task_poll.h"

namespace tovimar {

void WorkspacePaneLink::extract_archives(std::vector<ArchiveExtraction> extractions) {
    if (!workspace_) return;
    // Filled in by the change while `update` runs; if it stays empty, `poll_until_done` starts no
    // timer.
    std::optional<ExtractTask> task;
    workspace_->update([&](WorkspaceState& s) {
        task = begin_extract_task(s, std::move(extractions), note_now());
    });
    poll_until_done(workspace_, std::move(task), poll_extract_task);
}

void WorkspacePaneLink::compress_selection(std::vector<std::string> paths, std::string archive) {
    if (!workspace_) return;
    std::optional<CompressTask> task;
    workspace_->update([&](WorkspaceState& s) {
        task = begin_compress_task(s, std::move(paths), std::move(archive), note_now());
    });
    poll_until_done(workspace_, std::move(task), poll_compress_task);
}

void WorkspacePaneLink::drop_items(std::string pane_id, PaneDrop drop) {
    if (!workspace_) return;
    workspace_->update(
        [&](WorkspaceState& s) { drop_items_on_pane(s, pane_id, drop, note_now()); });
}

void WorkspacePaneLink::open_file(std::string path) {
    if (!workspace_) return;
    workspace_->update([&](WorkspaceState& s) { open_file_with_openers(s, path); });
}

void WorkspacePaneLink::prompt_folder(std::string title,
                                      std::function<void(std::optional<std::string>)> chosen) {
    if (!workspace_ || !workspace_->view()) return;
    auto* dialog = new QFileDialog(workspace_->view()->window(), QString::fromStdString(title));
    dialog->setObjectName("prompt-folder-dialog");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    // Shared by both handlers, which run after this function has returned.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen, answered](const QString& folder) {
                         *answered = true;
                         chosen(folder.toStdString());
                     });
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, answered](int) {
        // `finished` also follows an accepted choice, so the flag keeps `chosen` to one call: the
        // folder, or nullopt after a cancel.
        if (!*answered) chosen(std::nullopt);
    });
    // Returns at once; `chosen` runs later, from the event loop.
    dialog->open();
}

}  // namespace tovimar
