#pragma once
// One file pane as a plain model: what it lists, how it sorts, filters and shows it, what is
// selected, and the background work it waits for. The UI view renders it; every change goes
// through the pane's operations on the UI thread and ends in one call of `on_change`, which the
// workspace controller turns into a refresh.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/menu_schemes.h"
#include "data/yazi_config.h"
#include "ops/archive_listing.h"
#include "pane/pane_entry.h"
#include "pane/pane_hooks.h"
#include "pane/pane_jobs.h"
#include "pane/pane_selection.h"
#include "pane/pane_source.h"
#include "pane/shown_rows.h"
#include "pane/sort_mode.h"
#include "platform/mounts.h"
#include "remote/remote_target.h"
#include "search/index_hit.h"

namespace tovimar {

struct MidColumnPanel;
using PaneClock = std::chrono::steady_clock;

struct PaneLocationState {
    PaneSource source = LocalFolderSource{};
    std::string current_location;  // a local folder ends with "/"
    std::string root_label;
    std::vector<std::string> drive_roots;
    std::vector<std::string> back_history;
    std::vector<std::string> forward_history;
};

// The last read of a local folder, kept until navigation, refresh or the watcher asks for a new
// one, so that filter, sort and flag changes never read the folder again.
struct LocalListingCache {
    std::string folder;              // the location it was read for; "" before the first read
    // Hidden ones included, in name order; shared with a running shaping job (copied before a
    // change while one holds it).
    std::shared_ptr<std::vector<PaneEntry>> entries = std::make_shared<std::vector<PaneEntry>>();
    bool stale = true;               // a new read is wanted
    uint64_t generation = 0;         // of the listing job last started
    TaskHandle task;                 // the running listing job, if any
    std::string reading;             // the folder that job reads
    PaneClock::time_point started;   // when that job started
};

// Asks the view to bring one row into sight, keeping `margin` rows (grid lines) around it. In the
// Grid view `index` is a grid line (the row index divided by the grid columns).
struct PaneScrollRequest {
    size_t index = 0;
    unsigned margin = 0;
    bool grid_line = false;
    bool operator==(const PaneScrollRequest&) const = default;
};

// The off-thread filter and sort of a large local listing that the pane waits for.
struct RowsShapingJob {
    std::string rows_key;  // what it shapes for; "" when none runs
    const std::vector<PaneEntry>* entries = nullptr;  // the listing it shapes
    uint64_t generation = 0;
    TaskHandle task;
};

struct PaneListingState {
    ShownRows rows;               // filtered and sorted
    std::string rows_key;         // "" forces a rebuild
    RowsShapingJob shaping;
    std::string source_key;
    std::vector<RemoteEntry> remote_rows;
    std::vector<ArchiveListingRow> archive_rows;
    std::vector<IndexHit> search_hits;
    std::optional<std::string> listing_notice;
    std::optional<std::string> search_note;
    uint64_t hidden_by_filter = 0;
    uint64_t selected_bytes = 0;
    bool scroll_to_top = false;  // one-shot: the view moves its list back to the first row
    std::optional<PaneScrollRequest> scroll_request;  // one-shot, taken by the view
    LocalListingCache local;
};

struct ColumnResize {
    size_t column = 0;
    float start_x = 0.0f;
    float start_width = 0.0f;
};

struct PaneViewSettings {
    PaneViewMode view_mode = PaneViewMode::details;
    SortMode sort_mode = SortMode::name;
    bool ascending = true;
    bool folders_first = true;
    bool case_sensitive_sort = false;
    bool show_hidden = true;
    std::string line_mode = "none";
    unsigned scroll_margin = 5;
    bool mouse_click = true;
    float row_height = 26.0f;
    std::vector<float> column_widths{160.0f, 88.0f, 132.0f, 64.0f};
    bool show_modified_column = true;
    bool show_type_column = true;
    unsigned grid_columns = 4;
    std::optional<ColumnResize> column_resize;
};

// Copied from the application settings by the workspace.
struct PaneAppSettings {
    bool single_click_opens = false;
    bool use_system_menu = false;
    bool middle_click_other_pane = false;
    std::optional<uint32_t> selection_colour;  // 0xRRGGBB
    std::vector<MenuItem> context_menu_items;  // the custom scheme's visible items
    bool settings_window_open = false;
};

struct PaneSelectionState {
    std::vector<PaneItemRef> selection;
    std::optional<PaneItemRef> cursor;
    std::optional<PaneItemRef> range_anchor;
    std::optional<PaneItemRef> visual_anchor;
    std::optional<PaneItemRef> pressed_item;
    bool visual_mode = false;
    bool find_mode = false;
    bool filter_mode = false;
    std::string find_text;
    std::string filter_text;
    bool smart_case = false;
    bool regex = false;
    bool background_click = false;
    // Set when the pane changed location: the first rows of the new place put the cursor on the
    // item named here (the folder just left, so Back and Up land on it), else on the first row.
    std::optional<std::string> landing;
};

struct PaneInputState {
    bool path_edit = false;
    bool path_edit_submitting = false;
    bool path_edit_opened = false;  // one-shot: the view fills, selects and focuses its input
    std::string path_edit_text;     // the location the edit started with
    std::string path_edit_input;    // what the input holds now
    std::vector<PathCompletion> path_edit_completions;
    uint64_t completion_generation = 0;
    std::optional<PaneClock::time_point> search_query_stamp;
    std::optional<std::string> open_path_menu;  // element id of the open path-bar dropdown
    bool focus_request = false;
    bool focus_request_after_navigation = false;
    bool focus_search_query_request = false;
};

// The inline rename of one entry; also names a freshly created item.
struct PaneRenameState {
    std::optional<std::string> target;  // the path under rename; none while no rename is open
    std::string text;                   // the edited name
    std::string starting_name;
    std::optional<std::string> extension;  // the text after the name's last "."
    bool replace_on_type = false;          // the next typed key replaces the whole text
    bool opened = false;                   // just opened: the view focuses its input
    bool closed = false;                   // just ended
};

// One row of the File tree view: an entry and its depth (0 for the root's children).
struct PaneTreeRow {
    PaneEntry entry;
    unsigned depth = 0;
    bool operator==(const PaneTreeRow&) const = default;
};

// Folders are named by their path keys (PathRules::key).
struct PaneTreeState {
    std::vector<PaneTreeRow> rows;  // in display order
    std::set<std::string> expanded;
    std::map<std::string, std::vector<PaneEntry>> children_cache;
    std::map<std::string, TaskHandle> loading;  // children reads on their way
    std::string folder_key;                     // the current folder the rows were built for
    bool hidden_flag = true;                    // the show-hidden flag the cache was filled with
    bool scroll_to_cursor = false;              // bring the cursor's row into sight once built
};

// The archive folder a listing job is reading for the pane: an open switches the pane to it
// (recording history through `record_history`), a refresh only replaces the rows.
struct PendingArchiveOpen {
    std::string archive;
    std::string inner;
    std::function<void(MidColumnPanel& pane, const std::string& location)> record_history;
    bool refresh = false;
};

struct PaneBackgroundWork {
    TaskHandle folder_size_task;
    std::shared_ptr<std::atomic<bool>> folder_size_cancel = std::make_shared<std::atomic<bool>>();
    std::string folder_size_path;
    uint64_t folder_bytes = 0;
    uint64_t folder_size_generation = 0;
    PaneClock::time_point folder_size_not_before;
    TaskHandle remote_listing_task;
    TaskHandle archive_listing_task;
    uint64_t archive_listing_generation = 0;
    PendingArchiveOpen archive_open;
    TaskHandle search_task;
    uint64_t remote_listing_generation = 0;
    uint64_t search_generation = 0;
    bool remote_loading = false;
    bool searching = false;
    uint64_t folder_fingerprint = 0;  // 0: none yet
    uint64_t watcher_change_count = 0;
    bool refresh_pending = false;
    PaneClock::time_point last_auto_refresh;
    TaskLink fingerprint_job;          // the one fingerprint job in flight
    bool watch_change_unsent = false;  // a reported change not yet handed to a fingerprint job
};

struct MidColumnPanel {
    MidColumnPanel() = default;
    MidColumnPanel(const MidColumnPanel&) = delete;  // it owns its tasks
    MidColumnPanel& operator=(const MidColumnPanel&) = delete;
    MidColumnPanel(MidColumnPanel&&) = default;
    MidColumnPanel& operator=(MidColumnPanel&&) = default;

    std::string id;
    std::shared_ptr<PaneSelection> pane_selection;
    PaneJobs jobs;
    PaneHooks hooks;
    std::weak_ptr<PaneWorkspaceLink> workspace;  // empty until the workspace adopts the pane
    std::function<void()> on_change;

    PaneLocationState location;
    PaneListingState listing;
    PaneViewSettings view;
    PaneAppSettings app;
    PaneSelectionState select;
    PaneInputState input;
    PaneRenameState rename;
    PaneTreeState tree;
    PaneBackgroundWork work;
    PaneWidth width;

    void changed() const {
        if (on_change) on_change();
    }
};

// A pane on the first drive root (the root label is that root; "/" when there is none), with
// the sort and view settings of the Yazi configuration (load_yazi_config).
MidColumnPanel new_mid_column_panel(std::string id, std::shared_ptr<PaneSelection> selection,
                                    PaneJobs jobs,
                                    std::vector<std::string> drive_roots = list_drive_roots());

// The Yazi `[mgr]` values a pane takes: flags, sort mode and direction, line mode, scroll margin
// ("abc" gives 0) and whether mouse clicks act on rows.
void apply_yazi_view_settings(PaneViewSettings& view, const YaziConfig& config);

// A copy of the connection when the pane shows a remote folder.
std::optional<RemoteTarget> pane_remote_location(const MidColumnPanel& pane);

}  // namespace tovimar
