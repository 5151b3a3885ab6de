#pragma once
// What navigation hands to neighbouring pane modules and services, injected so that each can be
// wired by the controller and replaced in tests. A missing hook does nothing, except
// `run_in_background`, whose absence runs the work on the calling thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ops/archive_jobs.h"

namespace tovimar {

struct MidColumnPanel;
struct PaneDrop;

// A file the pane asks the desktop to open with its default application.
struct OpenWithSystemRequest {
    std::string pane_id;
    std::string path;
};

struct PaneHooks {
    // The folder-size walk of the current folder (it keeps a running walk when its rules say so).
    std::function<void(MidColumnPanel&)> start_folder_size;
    // The File tree view: forget its expanded folders, cached children and rows; build its rows
    // and bring the cursor's row into view.
    std::function<void(MidColumnPanel&)> clear_tree_state;
    std::function<void(MidColumnPanel&)> build_tree_rows;
    // Runs work that touches the disk away from the UI thread.
    std::function<void(std::function<void()>)> run_in_background;
    // Opens a file as the workspace's "open" does: its opener rules, then the desktop's default
    // application, started off the UI thread; the outcome reaches the status line.
    std::function<void(OpenWithSystemRequest)> open_with_system;
    // Copies or moves items dropped on the pane into the drop's folder on a worker; the outcome
    // comes back to `apply_pane_drop_result`.
    std::function<void(MidColumnPanel&, PaneDrop)> start_drop;
    // Opens the file with the application the open-with list named, on "open-with-invoke".
    std::function<void(const std::string& handler_id, const std::string& path)> invoke_open_with;
};

// The workspace as a pane reaches it through its weak handle.
class PaneWorkspaceLink {
public:
    virtual ~PaneWorkspaceLink() = default;
    // Starts the background task "Extract".
    virtual void extract_archives(std::vector<ArchiveExtraction> extractions) = 0;
    // Starts the background task "Compress" of the items into the archive path.
    virtual void compress_selection(std::vector<std::string> paths, std::string archive) = 0;
    // Copies or moves items dropped on the pane into the drop's folder, through the paste's
    // conflict check.
    virtual void drop_items(std::string pane_id, PaneDrop drop) = 0;
    // Opens the file with the first opener rule that serves it, else the desktop's default
    // application; says "opened: {}" once it started, else why it could not.
    virtual void open_file(std::string path) = 0;
    // Asks for one folder under the title; `chosen` gets none when the prompt was cancelled.
    virtual void prompt_folder(std::string title,
                               std::function<void(std::optional<std::string>)> chosen) = 0;
};

}  // namespace tovimar
