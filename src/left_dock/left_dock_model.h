#pragma once
// The left dock's state: the places and Quick Launch trees, the inline rename, the press and drag
// of a row, the missing-target marks, the Tree tab's folders and the active pane's folder. Kept
// in the workspace state and changed only inside the workspace's update.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/places_tree.h"
#include "left_dock/folder_tree.h"

namespace tovimar {

struct MissingProbeRun;

enum class DockTab : uint8_t { Places = 0, Tree = 1, Apps = 2 };

struct DockPoint {
    float x = 0;
    float y = 0;
    bool operator==(const DockPoint&) const = default;
};

// What a click (press and release without a drag) does.
struct DockPressAction {
    enum class Kind { None, ToggleGroup, Launch };
    Kind kind = Kind::None;
    std::string group_id;  // ToggleGroup
    std::string path;      // Launch
    bool is_dir = false;   // Launch
    bool operator==(const DockPressAction&) const = default;
};

// Where a dragged node would land: into a group (as its last child) or at an index of a list.
struct DockDropTarget {
    enum class Kind { None, Into, Insert };
    Kind kind = Kind::None;
    std::string group_id;               // Into
    std::optional<std::string> parent;  // Insert: none is the top level
    size_t index = 0;                   // Insert
    bool operator==(const DockDropTarget&) const = default;
};

struct DockDragGhost {
    std::string label;
    std::string path;  // empty for a group
    bool is_dir = false;
    bool is_group = false;
    DockPoint pointer;
};

// A painted row's vertical extent in its list's coordinates (each list keeps its own).
struct DockRowBounds {
    float top = 0;
    float height = 0;
};

struct LeftDockModel {
    SidebarNodes places_tree;
    SidebarNodes apps_tree;
    uint8_t active_tab = 0;  // DockTab

    // inline rename
    std::optional<std::string> renaming_id;
    std::string rename_text;
    std::string rename_old_name;
    bool rename_active = false;
    bool rename_fresh = false;

    // press and drag of a row
    std::optional<std::string> pressed_id;
    DockPressAction press_action;
    bool pressed = false;
    DockPoint press_pos;
    bool dragging = false;
    bool pointer_known = false;
    DockPoint pointer;
    DockDropTarget drop_target;

    // missing targets
    std::set<std::string> missing_paths;
    bool probe_running = false;
    std::shared_ptr<MissingProbeRun> probe;

    // the settings file's modified time (ns) after the dock's last save or reload
    std::optional<int64_t> settings_stamp;

    std::string active_folder;
    FolderTree tree;

    // Bumped by every change a view shows, so views skip syncs that change nothing.
    uint64_t revision = 0;
};

inline void notify(LeftDockModel& dock) { ++dock.revision; }

// The places tree on the Places tab, the Quick Launch tree otherwise.
inline SidebarNodes& active_tree(LeftDockModel& dock) {
    return dock.active_tab == 0 ? dock.places_tree : dock.apps_tree;
}
inline const SidebarNodes& active_tree(const LeftDockModel& dock) {
    return dock.active_tab == 0 ? dock.places_tree : dock.apps_tree;
}

}  // namespace tovimar
