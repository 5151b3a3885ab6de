#include "workspace/ui/workspace_pane_link.h"

#include <QFileDialog>
#include <QTimer>

#include "workspace/archive_tasks.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kPollMs = 80;

// Polls a started task every 80 ms inside the workspace's update until `poll` says it ended.
template <typename Task, typename Poll>
void poll_until_done(QPointer<StoryWorkspace> workspace, std::optional<Task> task, Poll poll) {
    if (!workspace || !task) return;
    auto* timer = new QTimer(workspace);
    timer->setInterval(kPollMs);
    QObject::connect(timer, &QTimer::timeout, timer, [workspace, task = *task, poll, timer] {
        bool ended = false;
        if (workspace) {
            workspace->update([&](WorkspaceState& s) { ended = poll(s, task, note_now()); });
        }
        if (ended || !workspace) timer->deleteLater();
    });
    timer->start();
}

}  // namespace

void WorkspacePaneLink::extract_archives(std::vector<ArchiveExtraction> extractions) {
    if (!workspace_) return;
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
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [chosen, answered](const QString& folder) {
                         *answered = true;
                         chosen(folder.toStdString());
                     });
    QObject::connect(dialog, &QDialog::finished, dialog, [chosen, answered](int) {
        if (!*answered) chosen(std::nullopt);
    });
    dialog->open();
}

}  // namespace tovimar
