#pragma once
// The background work a pane view runs for its pane besides the listing: the folder-size walk on
// "folder-bytes" threads, its total polled every 40 ms, and the icon check that redraws the pane
// when the icon worker has made new icons ready (160 ms after the worker's wake). Both stop with
// `owner`.

#include <QObject>
#include <memory>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr int kFolderSizePollMs = 40;

// Installs the pane's folder-size job and starts the walk of the folder it shows.
void attach_folder_size_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

// Installs the pane's path-completion job: each request is read on a "path-complete" thread and
// its answer handed to the pane on the UI thread.
void attach_path_completion_runner(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

void attach_icon_refresh_poll(const std::shared_ptr<MidColumnPanel>& pane, QObject* owner);

}  // namespace tovimar
