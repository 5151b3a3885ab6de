#pragma once
// The centre's tabs as the saved session and back: one builder for both writers (the centre's own
// debounced save, which keeps the appearance found in the file, and the workspace's capture, which
// writes its theme mode), applying a loaded session at start, and the debounce generations. The
// waiting itself belongs to the caller's timer; everything here takes the generation it was given.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/session.h"
#include "platform/result.h"
#include "workspace/center_shell.h"

namespace tovimar {

// A tab showing search results anywhere is never saved nor restored.
bool is_search_location(std::string_view location);

// Tabs in strip order, the active one from the live state; search tabs and tabs without a state
// are left out, and `active_tab` counts only the written tabs (0 when the active one is left out).
SessionState build_session_state(const CenterShell& shell, std::optional<std::string> appearance);

// Replaces the tabs by the saved ones and activates the saved active tab (its panes are made;
// the others' wait for their first activation). A layout that does not read or could not be
// restored safely gives that tab the two-pane split. False, with the start tab kept, when no tab
// can be restored.
bool apply_session_state(CenterShell& shell, const SessionState& state);

// A saved local folder that no longer exists and the nearest existing folder above it.
struct SettledLocation {
    std::string missing;
    std::string opened;
};
// Points every saved local folder that no longer exists at its nearest existing ancestor, so that
// a restored pane never opens a missing folder (nor lets "New folder" bring it back).
std::vector<SettledLocation> settle_missing_session_folders(SessionState& state);

// The status line for settled folders: the first one named, none without any.
std::optional<std::string> settled_locations_text(const std::vector<SettledLocation>& settled);

// Writes the state unless it has no tabs or its bytes equal the last successful write.
Status write_session_if_changed(CenterShell& shell, const SessionState& state);

// The centre's debounced save: schedule returns the generation the timer hands back to persist,
// which writes only while that generation is still the newest.
uint64_t schedule_center_session_save(CenterShell& shell);
Status persist_center_session(CenterShell& shell, uint64_t generation);

// The workspace's debounced save of the same file, with its own generations.
struct WorkspaceSessionSaves {
    uint64_t generation = 0;
};
uint64_t schedule_session_save(WorkspaceSessionSaves& saves);
// Snapshots the active tab, builds the session with `theme_mode` and writes it when changed.
Status capture_session_state(CenterShell& shell, std::string_view theme_mode);
Status persist_session_save(const WorkspaceSessionSaves& saves, uint64_t generation,
                            CenterShell& shell, std::string_view theme_mode);
// Writes now (window close, restart); the saves still waiting then do nothing.
Status flush_session(WorkspaceSessionSaves& saves, CenterShell& shell, std::string_view theme_mode);

}  // namespace tovimar
