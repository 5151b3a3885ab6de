#pragma once
// The dock writes its two trees into app-settings.json itself and picks up edits others make
// there. The file's modified time (ns) after the dock's own save or reload is the stamp that
// tells the two apart. A file that exists but does not parse is never written over by the dock
// and never replaces the trees: it stays as it is until it is mended.

#include <cstdint>
#include <optional>

#include "left_dock/left_dock_model.h"
#include "platform/result.h"

namespace tovimar {

// The modified time of app-settings.json in ns; none when it cannot be read.
std::optional<int64_t> settings_file_stamp();

// Both trees into the file (missing file: the defaults with the trees); then the stamp.
void save_dock_trees(LeftDockModel& dock);

// The stamp, then both trees from the file when it parses. True when the trees were replaced.
bool reload_dock_trees(LeftDockModel& dock);

// The poll body: nothing while renaming, pressed or dragging; otherwise reloads when the stamp
// changed. True when it reloaded (the caller starts a probe).
bool reload_dock_if_settings_changed(LeftDockModel& dock);

// Appends a group "New group" to the end of the tree's top level in the file and starts its
// rename. Nothing when the file exists but does not parse.
void add_dock_group(LeftDockModel& dock, DockTab which);

// Appends the shortcut to the end of the tree's top level in the file (missing file: the
// defaults with it). Fails, writing nothing, when the file exists but does not parse or the
// write fails.
Status append_settings_shortcut(DockTab which, SidebarNode shortcut);

}  // namespace tovimar
