#pragma once
// The centre area as a model: the workspace tabs, the live split tree and panes of the active
// tab, the saved state of every tab, pins and tints. Every operation says what it changed, so the
// view redraws only that and the caller schedules the right session save.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pane/mid_column_panel.h"
#include "pane/pane_selection.h"
#include "workspace/pane_node.h"
#include "workspace/split_tree.h"

namespace tovimar {

struct WorkspaceTab {
    uint64_t id = 0;  // never reused within a run
    std::string label;
    bool operator==(const WorkspaceTab&) const = default;
};

using PanePtr = std::shared_ptr<MidColumnPanel>;
using PaneMap = std::map<std::string, PanePtr>;
using PaneLocations = std::map<std::string, std::string>;

struct TabState {
    PaneNode layout;
    std::string active_pane;
    PaneMap panes;  // empty until the tab is first activated
    PaneLocations locations;
};

// Makes a pane with the id, the per-pane settings of `settings_from` (when given) and the shared
// pane model, showing `location`.
using PaneFactory = std::function<PanePtr(const std::string& id, std::string_view location,
                                          const MidColumnPanel* settings_from)>;

struct CenterChange {
    bool tabs = false;
    bool tree = false;
    bool panes = false;
    bool center_save = false;     // schedule_center_session_save
    bool workspace_save = false;  // schedule_session_save
    bool any() const { return tabs || tree || panes || center_save || workspace_save; }
};

// The outcome of a pane command: the status line text (a refusal when nothing changed).
struct PaneEdit {
    CenterChange change;
    std::string status;
    std::optional<std::string> new_pane_id;
};

enum class PaneSplitCode : uint8_t {
    new_left = 0,   // h split, new pane first
    new_right = 1,  // h split, new pane second
    new_above = 2,  // v split, new pane first
    new_below = 3,  // v split, new pane second
};

class CenterShell {
public:
    // One tab (id 1, "tab1") with "mid-left" and "mid-right" side by side on `start_location`.
    CenterShell(std::shared_ptr<PaneSelection> pane_model, PaneFactory factory,
                std::string start_location);

    std::vector<WorkspaceTab> tabs;
    PaneNode tree;
    std::optional<SplitDrag> split_drag;
    std::set<uint64_t> pinned;
    std::map<uint64_t, std::string> tints;
    std::map<uint64_t, TabState> tab_states;
    PaneMap panes;
    PanePtr left_slot;
    PanePtr right_slot;
    std::shared_ptr<PaneSelection> pane_model;
    size_t active = 0;
    uint64_t next_tab_id = 2;
    uint64_t save_generation = 0;
    uint64_t pane_counter = 3;
    std::string fallback_location;                    // where a pane without a saved location opens
    std::optional<std::string> last_written_session;  // the bytes of the last successful write

    // Called with the pane id whenever a pane made here changes.
    void set_pane_change_handler(std::function<void(const std::string&)> handler);

    // ---- tabs ----
    CenterChange new_workspace_tab();
    CenterChange duplicate_workspace_tab(size_t index);
    CenterChange switch_to_tab(size_t index);
    CenterChange swap_active_tab(int delta);
    CenterChange move_workspace_tab(size_t from, size_t to);
    // False for a pinned tab, the only tab and an index beyond the list.
    bool tab_closable(size_t index) const;
    // Leaves the tab's id in the pane model for the workspace; refused when not closable.
    bool request_tab_close(size_t index);
    // Refused when fewer than two tabs remain.
    CenterChange close_workspace_tab(size_t index);
    CenterChange close_other_tabs(size_t index);
    CenterChange toggle_tab_pin(size_t index);
    CenterChange rename_workspace_tab(size_t index, std::string_view text);
    CenterChange set_tab_tint(size_t index, std::optional<std::string> colour);
    void snapshot_active_tab();
    CenterChange restore_tab_state(size_t index);
    std::optional<size_t> tab_index_of(uint64_t tab_id) const;

    // ---- panes of the active tab ----
    PaneEdit split_active_pane(PaneSplitCode code);
    PaneEdit remove_active_pane();
    PaneEdit equalize_panes();
    PanePtr pane_entity_by_id(std::string_view pane_id) const;
    std::vector<PanePtr> pane_entities_in_tree_order() const;
    void refresh_slot_panes();

    // ---- split handles ----
    void begin_split_drag(std::string path, float coord, SplitDir axis, float drawn_share);
    CenterChange drag_split_to(float coord, float window_extent, bool button_held);
    CenterChange end_split_drag();
    CenterChange reset_split(std::string_view path);  // a double click on a handle

    // Live pane id → its location.
    PaneLocations live_locations() const;

private:
    PanePtr make_pane(const std::string& id, std::string_view location);

    PaneFactory factory_;
    std::shared_ptr<std::function<void(const std::string&)>> pane_changed_ =
        std::make_shared<std::function<void(const std::string&)>>();
};

}  // namespace tovimar
