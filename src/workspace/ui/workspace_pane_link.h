#pragma once
// The controller's side of what panes and commands ask of the workspace: the "Extract" and
// "Compress" tasks, polled every 80 ms until their job answers, and the folder prompt.

#include <QPointer>

#include "pane/pane_hooks.h"

namespace tovimar {

class StoryWorkspace;

class WorkspacePaneLink : public PaneWorkspaceLink {
public:
    // Until bound (and after the workspace is gone) every request does nothing.
    void bind(StoryWorkspace* workspace) { workspace_ = workspace; }

    void extract_archives(std::vector<ArchiveExtraction> extractions) override;
    void compress_selection(std::vector<std::string> paths, std::string archive) override;
    void drop_items(std::string pane_id, PaneDrop drop) override;
    void open_file(std::string path) override;
    // A non-native folder dialog "prompt-folder-dialog", modal to the window.
    void prompt_folder(std::string title,
                       std::function<void(std::optional<std::string>)> chosen) override;

private:
    QPointer<StoryWorkspace> workspace_;
};

}  // namespace tovimar
