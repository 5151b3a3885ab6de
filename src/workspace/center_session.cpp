/*
 * Turns the tabs of a CenterShell into a SessionState and back, and decides when the session file
 * is written. Saving goes through build_session_state and then write_session_if_changed, which
 * skips text equal to the last successful write. Two independent debounced saves share that path,
 * each with its own generation counter, and flush_session outdates both before it writes at once.
 * Loading goes through apply_session_state, which fills tab_states and lets restore_tab_state make
 * the panes; settle_missing_session_folders works on the SessionState alone, so it has to run
 * before that to affect the panes.
 */
#include "workspace/center_session.h"

#include <algorithm>
#include <limits>
#include <set>

#include "data/translation.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "workspace/split_tree.h"

namespace tovimar {
namespace {

constexpr uint64_t kMaxId = std::numeric_limits<uint64_t>::max();

// Stays at the largest value instead of wrapping to 0, which would hand out small ids again.
uint64_t saturating_next(uint64_t value) { return value == kMaxId ? value : value + 1; }

std::string location_of(const PaneLocations& locations, const std::string& id) {
    const auto found = locations.find(id);
    return found == locations.end() ? std::string() : found->second;
}

// Gives nullopt as soon as one pane shows a search, so the tab is left out as a whole. The layout
// needs at least one leaf, because ids.front() is read unchecked; with a single leaf the right
// path stays empty.
std::optional<SessionTab> session_tab(const WorkspaceTab& tab, const PaneNode& layout,
                                      const PaneLocations& locations, std::string active_pane,
                                      const CenterShell& shell) {
    SessionTab out;
    for (const auto& [id, path] : locations) {
        if (is_search_location(path)) return std::nullopt;
        out.panes.push_back({id, path});
    }
    out.id = tab.id;
    out.title = tab.label;
    out.pinned = shell.pinned.contains(tab.id);
    if (const auto tint = shell.tints.find(tab.id); tint != shell.tints.end()) {
        out.color = tint->second;
    }
    const std::vector<std::string> ids = collect_pane_leaf_ids(layout);
    out.left_path = location_of(locations, ids.front());
    out.right_path = ids.size() > 1 ? location_of(locations, ids[1]) : std::string();
    out.layout = layout_tree_to_json(layout);
    out.active_pane = std::move(active_pane);
    return out;
}

bool is_search_tab(const SessionTab& tab) {
    return is_search_location(tab.left_path) || is_search_location(tab.right_path) ||
           std::any_of(tab.panes.begin(), tab.panes.end(),
                       [](const SessionPane& pane) { return is_search_location(pane.path); });
}

// Falls back to the default split when the tab has no layout, when its JSON does not read, or when
// the tree that was read is not restorable.
PaneNode restored_layout(const SessionTab& tab) {
    if (tab.layout) {
        std::optional<PaneNode> read = pane_layout_from_json(*tab.layout);
        if (read && is_restorable_layout(*read)) return std::move(*read);
    }
    return default_pane_layout();
}

}  // namespace

bool is_search_location(std::string_view location) { return location.starts_with("search://"); }

SessionState build_session_state(const CenterShell& shell, std::optional<std::string> appearance) {
    SessionState state;
    state.next_tab_id = shell.next_tab_id;
    state.appearance = std::move(appearance);
    for (size_t i = 0; i < shell.tabs.size(); ++i) {
        const WorkspaceTab& tab = shell.tabs[i];
        std::optional<SessionTab> written;
        if (i == shell.active) {
            // The active tab is read from the live tree and panes, because its entry in tab_states
            // is only as fresh as the last snapshot.
            written = session_tab(tab, shell.tree, shell.live_locations(),
                                  shell.pane_model->active_pane_id, shell);
        } else if (const auto saved = shell.tab_states.find(tab.id);
                   saved != shell.tab_states.end()) {
            written = session_tab(tab, saved->second.layout, saved->second.locations,
                                  saved->second.active_pane, shell);
        }
        if (!written) continue;
        // Taken before the push, so the size is the index the tab is about to get: with a search
        // tab between two ordinary ones and the last active, this stores 1, not 2.
        if (i == shell.active) state.active_tab = state.tabs.size();
        state.tabs.push_back(std::move(*written));
    }
    return state;
}

bool apply_session_state(CenterShell& shell, const SessionState& state) {
    std::vector<WorkspaceTab> tabs;
    std::map<uint64_t, TabState> states;
    std::set<uint64_t> pinned;
    std::map<uint64_t, std::string> tints;
    uint64_t largest_id = 0;
    uint64_t pane_counter = shell.pane_counter;
    for (const SessionTab& saved : state.tabs) {
        // A repeated id would make two tabs share one saved state.
        if (is_search_tab(saved) || states.contains(saved.id)) continue;
        // The pane map is left empty on purpose: restore_tab_state takes that as the sign to make
        // the panes on first activation.
        TabState tab_state{restored_layout(saved), saved.active_pane.value_or("mid-left"), {}, {}};
        for (const SessionPane& pane : saved.panes) tab_state.locations[pane.id] = pane.path;
        // Without a pane list, the two path fields stand for the panes with the default ids.
        if (saved.panes.empty()) {
            tab_state.locations["mid-left"] = saved.left_path;
            tab_state.locations["mid-right"] = saved.right_path;
        }
        for (const std::string& id : collect_pane_leaf_ids(tab_state.layout)) {
            if (const std::optional<uint64_t> n = numbered_pane_id(id)) {
                // Keeps split_active_pane from reusing a restored id: a leaf numbered 7 raises the
                // counter to at least 8. The counter is never lowered.
                pane_counter = std::max(pane_counter, saturating_next(*n));
            }
        }
        tabs.push_back({saved.id, saved.title});
        states.emplace(saved.id, std::move(tab_state));
        if (saved.pinned) pinned.insert(saved.id);
        if (saved.color) tints[saved.id] = *saved.color;
        largest_id = std::max(largest_id, saved.id);
    }
    // Everything so far was built in locals, so the shell is untouched when no tab is usable.
    if (tabs.empty()) return false;

    shell.tabs = std::move(tabs);
    shell.tab_states = std::move(states);
    shell.pinned = std::move(pinned);
    shell.tints = std::move(tints);
    // A stored next id of 3 beside a tab with id 5 gives 6, so a new tab cannot take over a
    // restored tab's state.
    shell.next_tab_id = std::max(state.next_tab_id, saturating_next(largest_id));
    shell.pane_counter = pane_counter;
    // A saved index of 9 with three tabs becomes 2; the list is not empty here, so the subtraction
    // cannot wrap.
    shell.active = std::min<uint64_t>(state.active_tab, shell.tabs.size() - 1);
    // Called directly, not through switch_to_tab, whose snapshot would write the start tab's live
    // panes over the state just restored.
    shell.restore_tab_state(shell.active);
    return true;
}

std::vector<SettledLocation> settle_missing_session_folders(SessionState& state) {
    std::vector<SettledLocation> settled;
    const auto settle = [&settled](std::string& location) {
        if (!PathRules::is_absolute(location) || is_folder_on_disk(location)) return;
        std::string folder = location;
        // Climbs one parent at a time: if /a/b/c and /a/b are gone but /a exists, it stops at /a.
        // A parent equal to the folder itself marks the root and ends the climb.
        while (!is_folder_on_disk(folder)) {
            const std::optional<std::string> parent = PathRules::parent(folder);
            if (!parent || *parent == folder) return;  // nothing above exists: left as it is
            folder = *parent;
        }
        std::string opened = PathRules::folder_location(folder);
        // Recorded before the location is overwritten. A folder named both in a tab's path field
        // and in its pane list is recorded twice.
        settled.push_back({location, opened});
        location = std::move(opened);
    };
    for (SessionTab& tab : state.tabs) {
        settle(tab.left_path);
        settle(tab.right_path);
        for (SessionPane& pane : tab.panes) settle(pane.path);
    }
    return settled;
}

std::optional<std::string> settled_locations_text(const std::vector<SettledLocation>& settled) {
    if (settled.empty()) return std::nullopt;
    return tr_named("{missing} no longer exists; opened {opened}",
                    {{"missing", to_valid_utf8(settled.front().missing)},
                     {"opened", to_valid_utf8(settled.front().opened)}});
}

Status write_session_if_changed(CenterShell& shell, const SessionState& state) {
    if (state.tabs.empty()) return {};
    std::string text = session_json_text(state);
    if (shell.last_written_session == text) return {};
    Status written = save_session(state);
    // Remembered only after a successful save, so a failed one is tried again on the next call
    // even if nothing has changed since.
    if (written) shell.last_written_session = std::move(text);
    return written;
}

uint64_t schedule_center_session_save(CenterShell& shell) {
    // Each call outdates the earlier ones: after 4 and then 5 are handed out, the timer holding 4
    // finds a mismatch in persist_center_session and writes nothing.
    return shell.save_generation = saturating_next(shell.save_generation);
}

Status persist_center_session(CenterShell& shell, uint64_t generation) {
    if (generation != shell.save_generation) return {};
    std::optional<std::string> appearance;
    // This save does not know the theme, so it carries over the appearance found in the file;
    // passing none would drop it from the rewritten session.
    if (const std::optional<SessionState> on_disk = load_session()) {
        appearance = on_disk->appearance;
    }
    return write_session_if_changed(shell, build_session_state(shell, std::move(appearance)));
}

uint64_t schedule_session_save(WorkspaceSessionSaves& saves) {
    return saves.generation = saturating_next(saves.generation);
}

Status capture_session_state(CenterShell& shell, std::string_view theme_mode) {
    shell.snapshot_active_tab();
    return write_session_if_changed(shell, build_session_state(shell, std::string(theme_mode)));
}

Status persist_session_save(const WorkspaceSessionSaves& saves, uint64_t generation,
                            CenterShell& shell, std::string_view theme_mode) {
    if (generation != saves.generation) return {};
    return capture_session_state(shell, theme_mode);
}

Status flush_session(WorkspaceSessionSaves& saves, CenterShell& shell,
                     std::string_view theme_mode) {
    // Both counters move on first, so that timers still pending find their generation outdated and
    // do not write after this.
    schedule_session_save(saves);
    schedule_center_session_save(shell);
    return capture_session_state(shell, theme_mode);
}

}  // namespace tovimar
