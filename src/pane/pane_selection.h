#pragma once
// The model all panes of a workspace share: the active pane, the status line message, one-shot
// requests for the workspace, a drag of items between panes and the preview settings. Every
// operation runs on the UI thread; a change asks for a redraw through `on_redraw`, and the
// operations that the workspace must act on also raise `on_event`.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "data/translation.h"
#include "pane/drag_disk.h"
#include "pane/drop_effect.h"
#include "pane/pane_entry.h"

namespace tovimar {

struct DragPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const DragPoint&) const = default;
};

struct DragRow {
    std::string path;
    std::string name;     // the last path component, "File" when there is none
    bool is_dir = false;  // the item's, then as the disk says (links followed)
    bool operator==(const DragRow&) const = default;
};

struct DropOnPane {
    std::string pane_id;
    bool operator==(const DropOnPane&) const = default;
};
struct DropOnFolder {
    std::string folder;
    std::string pane_id;
    bool operator==(const DropOnFolder&) const = default;
};
using DropTarget = std::variant<std::monostate, DropOnPane, DropOnFolder>;

// What a release over a pane drops: the items, the target folder ("" = the pane's own current
// folder) and whether they move (else they are copied).
struct PaneDrop {
    std::vector<PaneItemRef> items;
    std::string folder;
    bool move = true;
    bool operator==(const PaneDrop&) const = default;
};

struct PendingState {
    std::optional<std::string> status_text;
    std::optional<std::string> pending_request;
    bool ops_finished = false;
    bool row_pressed = false;
    bool pane_clicked = false;
};

struct OpenRequests {
    std::optional<size_t> focus_pane_request;
    std::optional<std::string> open_in_active;
    std::optional<std::string> open_in_other;
};

struct PreviewSettings {
    bool wrap = false;
    unsigned tab_size = 2;
    float max_width = 600.0f;
    float max_height = 900.0f;
    bool operator==(const PreviewSettings&) const = default;
};

// Pointer distances, squared: a press becomes a drag at 6 px; moves under 2 px are ignored.
inline constexpr float kDragStartDistanceSquared = 36.0f;
inline constexpr std::string_view kRemotePasswordRequest = "remote-password:";
inline constexpr float kDragMoveDistanceSquared = 4.0f;

class PaneSelection {
public:
    std::function<void()> on_redraw;
    std::function<void()> on_event;

    std::string active_pane_id;
    std::optional<std::string> status_text;
    std::optional<std::string> pending_request;
    std::optional<size_t> focus_pane_request;
    std::optional<std::string> open_in_active;
    std::optional<std::string> open_in_other;
    bool ops_finished = false;
    bool row_pressed = false;
    bool pane_clicked = false;
    std::optional<uint64_t> tab_close_request;  // the id of a workspace tab to close
    // Items a pane renamed in place, (from, to) oldest first, for the workspace's undo stack.
    std::vector<std::pair<std::string, std::string>> renamed_items;

    std::vector<PaneItemRef> drag_items;
    std::vector<DragRow> drag_rows;
    std::optional<std::string> drag_first_path;
    std::optional<std::string> drag_source_folder;
    std::optional<std::string> drag_source_pane;  // none: no drag
    std::string drag_label;
    std::optional<DragPoint> drag_press_point;
    std::optional<DragPoint> drag_last_point;
    bool dragging = false;
    bool drag_first_is_dir = false;
    bool drag_copy = false;  // what a release now would do, from the target and the keys held
    DropTarget drop_target;
    DropKeys drag_keys;
    // The one filesystem of the items (none: several, or not read yet) and the target folder
    // row's, both read on workers: until they are known a folder row copies.
    std::optional<uint64_t> drag_filesystem;
    std::optional<uint64_t> drop_filesystem;
    std::shared_ptr<DragDiskChannel> drag_disk;                    // the drag's reads; none: no drag
    std::map<std::string, std::optional<uint64_t>> folder_filesystems;  // asked for, by folder
    size_t disk_reads_pending = 0;
    bool pane_drops_copy = true;              // the "Drag between panes" setting

    PreviewSettings preview;

    // ---- the model itself ----
    void set_active_pane(std::string_view pane_id);
    bool is_active_pane(std::string_view pane_id) const { return active_pane_id == pane_id; }
    void mark_row_pressed();
    void clear_drag();
    void set_pane_drops_copy(bool copy);
    // Ctrl or Shift pressed or released during a drag: the copy-or-move choice follows.
    void set_drag_keys(DropKeys keys);
    void set_drop_target(DropTarget target);
    void track_drag_pointer(float x, float y);

    // ---- status line ----
    // Shown as given; the workspace is not woken by an event.
    void show_status(std::string text);
    // Translated with tr_named.
    void show_status_tr(std::string_view key, std::initializer_list<NamedValue> values = {});
    // As given, with an event (a pane operation failed or was cancelled).
    void post_status(std::string text);
    // Translated, with an event.
    void post_status_tr(std::string_view key, std::initializer_list<NamedValue> values = {});
    // "{kind_label} done" translated, and the operation-finished flag; with an event.
    void mark_operation_done(std::string_view kind_label);

    // ---- requests for the workspace ----
    void request_remote_form();  // "remote:"
    // The pane's server asks for a password it does not hold: "remote-password:" and its id.
    void request_remote_password(std::string_view pane_id);
    void request_quick_look();   // "quicklook:"
    void request_right_dock();   // "dock:right"
    void request_location(std::string location);
    void request_focus_pane(size_t index);
    // A middle-clicked folder: the other pane when the pane's setting says so, else the active one.
    void request_open_folder(std::string folder, bool to_other_pane);
    void request_open_in_active(std::string path);
    // `with_event` is false for the search popup's keys.
    void request_open_in_other(std::string path, bool with_event = true);
    void request_active_pane(std::string_view pane_id) { set_active_pane(pane_id); }
    void request_row_pressed() { mark_row_pressed(); }
    void mark_pane_clicked();
    void set_preview_settings(PreviewSettings settings);
    PendingState take_pending_state();
    OpenRequests take_open_requests();
    // Asks the workspace to close the tab with this id; with an event.
    void request_tab_close(uint64_t tab_id);
    std::optional<uint64_t> take_tab_close_request();
    // A local item renamed in place, so that Ctrl+Z can rename it back; with an event.
    void note_renamed(std::string from, std::string to);
    std::vector<std::pair<std::string, std::string>> take_renamed_items();

    // ---- drag of items between panes ----
    void begin_drag_press(std::vector<PaneItemRef> items, std::string source_pane, DragPoint press);
    void drag_pointer_move(float x, float y, DropKeys keys);
    void drag_pointer_move_outside(float x, float y, DropKeys keys);
    // Leaving every pane: no target, so a release there drops nothing.
    void drag_hover_nowhere();
    // The row under the pointer: a folder row becomes the target, any other row its pane.
    void drag_hover_row(float x, float y, const PaneItemRef& row, std::string_view pane_id);
    void drag_hover_pane(std::string_view pane_id);
    // The release over pane `pane_id`; none when nothing is dropped. The drag ends either way.
    std::optional<PaneDrop> take_drop(std::string_view pane_id, DropKeys keys);
    std::vector<PaneItemRef> take_drag_out_items();
    // Takes what the workers read about the drag so far; true when there was news.
    bool take_drag_disk_news();
    void cancel_drag() { clear_drag(); }

private:
    void redraw();
    void event();
    void update_drag_copy();
    void set_request(std::string request);
};

// "{first} and {n} items" (translated) for several items, the first name alone for one.
std::string drag_label_for(const std::vector<DragRow>& rows);

}  // namespace tovimar
