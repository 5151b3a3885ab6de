/*
 * Most setters store a value, then ask for a redraw and, where the workspace has to act, raise an
 * event; the take methods later hand the value over and empty its field, so a request is acted on
 * once. A drag starts in begin_drag_press, is steered by the pointer and hover calls, and ends in
 * take_drop, take_drag_out_items or clear_drag. Disk reads started along the way come back through
 * drag_disk and are applied by take_drag_disk_news. Whatever alters the target, the keys, the
 * setting or a known filesystem must end in update_drag_copy, because take_drop relies on the
 * drag_copy it leaves.
 */
#include "pane/pane_selection.h"

#include <utility>

#include "platform/paths.h"

namespace tovimar {

namespace {

// Left squared to match the squared thresholds: an offset of 3 and 4 gives 25, which is below the
// 36 that starts a drag.
float squared_distance(DragPoint a, float x, float y) {
    const float dx = x - a.x;
    const float dy = y - a.y;
    return dx * dx + dy * dy;
}

}  // namespace

std::string drag_label_for(const std::vector<DragRow>& rows) {
    if (rows.empty()) return {};
    if (rows.size() == 1) return rows.front().name;
    const std::string count = std::to_string(rows.size());
    return tr_positional("{} and {} items", {rows.front().name, count});
}

void PaneSelection::redraw() {
    if (on_redraw) on_redraw();
}

void PaneSelection::event() {
    if (on_event) on_event();
}

void PaneSelection::set_active_pane(std::string_view pane_id) {
    // Naming the pane that is already active stays silent, so callers may repeat it without
    // causing redraws or events.
    if (active_pane_id == pane_id) return;
    active_pane_id = std::string(pane_id);
    redraw();
    event();
}

void PaneSelection::mark_row_pressed() {
    row_pressed = true;
    redraw();
    event();
}

// Returns every drag field to its idle value and may be called with no drag under way.
// pane_drops_copy stays, since it is a setting and not part of the drag.
void PaneSelection::clear_drag() {
    drag_source_pane.reset();
    drag_items.clear();
    drag_rows.clear();
    drag_first_path.reset();
    drag_source_folder.reset();
    drag_label.clear();
    drag_press_point.reset();
    drag_last_point.reset();
    drop_target = std::monostate{};
    drag_keys = {};
    drag_filesystem.reset();
    drop_filesystem.reset();
    if (drag_disk) drag_disk->close();  // reads still running send nowhere
    drag_disk.reset();
    folder_filesystems.clear();
    disk_reads_pending = 0;
    dragging = false;
    drag_first_is_dir = false;
    drag_copy = false;
    redraw();
}

void PaneSelection::update_drag_copy() {
    const bool folder = std::holds_alternative<DropOnFolder>(drop_target);
    // The first test matters: two filesystems that are both unknown compare equal, and would
    // otherwise pass for the same one.
    const bool same_filesystem = drag_filesystem && drag_filesystem == drop_filesystem;
    const bool copy = drop_copies(folder ? DropInto::folder_row : DropInto::pane, pane_drops_copy,
                                  drag_keys, same_filesystem);
    if (drag_copy == copy) return;
    drag_copy = copy;
    // Before the press has become a drag the flag changes silently.
    if (dragging) redraw();
}

void PaneSelection::set_pane_drops_copy(bool copy) {
    pane_drops_copy = copy;
    if (drag_source_pane) update_drag_copy();
}

void PaneSelection::set_drag_keys(DropKeys keys) {
    if (!drag_source_pane || drag_keys == keys) return;
    drag_keys = keys;
    update_drag_copy();
}

void PaneSelection::set_drop_target(DropTarget target) {
    // Hovering repeats the same target on many moves; returning here avoids a redraw and another
    // folder lookup for each.
    if (drop_target == target) return;
    drop_target = std::move(target);
    drop_filesystem.reset();
    if (const auto* folder = std::get_if<DropOnFolder>(&drop_target)) {
        // The first hover of a folder inserts an empty entry, which marks it as asked for, so it
        // is read at most once per drag. On a later hover the entry's value is used, and it is
        // still empty while the read runs.
        const auto [known, asked] = folder_filesystems.try_emplace(folder->folder);
        if (!asked) {
            drop_filesystem = known->second;
        } else if (drag_disk) {
            // Balanced by the decrement in take_drag_disk_news, one for each piece of news.
            ++disk_reads_pending;
            read_drop_folder_disk(drag_disk, folder->folder);
        }
    }
    update_drag_copy();
    redraw();
}

void PaneSelection::track_drag_pointer(float x, float y) {
    if (!drag_press_point) return;
    if (dragging) {
        // The ghost follows the pointer by itself: a move alone asks for no redraw.
        if (!drag_last_point || squared_distance(*drag_last_point, x, y) >= kDragMoveDistanceSquared) {
            drag_last_point = DragPoint{x, y};
        }
        return;
    }
    // Moving 5 px across and 3 px down gives 34 and remains a press; 6 px straight across gives 36
    // and starts the drag.
    if (squared_distance(*drag_press_point, x, y) < kDragStartDistanceSquared) return;
    dragging = true;
    drag_last_point = DragPoint{x, y};
    redraw();
}

void PaneSelection::show_status(std::string text) {
    status_text = std::move(text);
    redraw();
}

void PaneSelection::show_status_tr(std::string_view key, std::initializer_list<NamedValue> values) {
    show_status(tr_named(key, values));
}

void PaneSelection::post_status(std::string text) {
    status_text = std::move(text);
    redraw();
    event();
}

void PaneSelection::post_status_tr(std::string_view key, std::initializer_list<NamedValue> values) {
    post_status(tr_named(key, values));
}

void PaneSelection::mark_operation_done(std::string_view kind_label) {
    // Set before the event goes out, so a handler that calls take_pending_state at once gets the
    // flag together with its text.
    ops_finished = true;
    post_status_tr("{kind_label} done", {{"kind_label", kind_label}});
}

// There is a single slot: a new request replaces one that has not been taken yet.
void PaneSelection::set_request(std::string request) {
    pending_request = std::move(request);
    redraw();
    event();
}

void PaneSelection::request_remote_form() { set_request("remote:"); }
void PaneSelection::request_remote_password(std::string_view pane_id) {
    set_request(std::string(kRemotePasswordRequest) + std::string(pane_id));
}
void PaneSelection::request_quick_look() { set_request("quicklook:"); }
void PaneSelection::request_right_dock() { set_request("dock:right"); }
void PaneSelection::request_location(std::string location) { set_request(std::move(location)); }

void PaneSelection::request_focus_pane(size_t index) {
    focus_pane_request = index;
    redraw();
    event();
}

void PaneSelection::request_open_folder(std::string folder, bool to_other_pane) {
    if (to_other_pane) {
        request_open_in_other(std::move(folder));
    } else {
        request_open_in_active(std::move(folder));
    }
}

void PaneSelection::request_open_in_active(std::string path) {
    open_in_active = std::move(path);
    redraw();
    event();
}

void PaneSelection::request_open_in_other(std::string path, bool with_event) {
    open_in_other = std::move(path);
    redraw();
    if (with_event) event();
}

void PaneSelection::mark_pane_clicked() {
    pane_clicked = true;
    event();
}

void PaneSelection::set_preview_settings(PreviewSettings settings) {
    preview = settings;
    redraw();
}

PendingState PaneSelection::take_pending_state() {
    PendingState taken{std::move(status_text), std::move(pending_request), ops_finished,
                       row_pressed, pane_clicked};
    // Moving from an optional leaves it engaged, so without these resets the next call would
    // report a message and a request again.
    status_text.reset();
    pending_request.reset();
    ops_finished = row_pressed = pane_clicked = false;
    return taken;
}

OpenRequests PaneSelection::take_open_requests() {
    OpenRequests taken{focus_pane_request, std::move(open_in_active), std::move(open_in_other)};
    // The index was copied and the two moved-from paths still count as present, so all three need
    // an explicit reset.
    focus_pane_request.reset();
    open_in_active.reset();
    open_in_other.reset();
    return taken;
}

void PaneSelection::request_tab_close(uint64_t tab_id) {
    tab_close_request = tab_id;
    redraw();
    event();
}

std::optional<uint64_t> PaneSelection::take_tab_close_request() {
    return std::exchange(tab_close_request, std::nullopt);
}

void PaneSelection::note_renamed(std::string from, std::string to) {
    renamed_items.emplace_back(std::move(from), std::move(to));
    event();
}

std::vector<std::pair<std::string, std::string>> PaneSelection::take_renamed_items() {
    return std::exchange(renamed_items, {});
}

// Records a press that track_drag_pointer may later turn into a drag. An empty item list changes
// nothing, not even an earlier press; otherwise every field of that earlier press is overwritten
// here, without going through clear_drag.
void PaneSelection::begin_drag_press(std::vector<PaneItemRef> items, std::string source_pane,
                                     DragPoint press) {
    if (items.empty()) return;
    drag_rows.clear();
    std::vector<std::string> paths;
    for (const PaneItemRef& item : items) {
        paths.push_back(item.path);
        std::string name = PathRules::last_component(item.path);
        if (name.empty()) name = "File";
        drag_rows.push_back({item.path, std::move(name), item.is_dir});
    }
    drag_label = drag_label_for(drag_rows);
    drag_first_path = items.front().path;
    drag_source_folder = PathRules::parent(items.front().path);
    drag_first_is_dir = drag_rows.front().is_dir;
    // Has to come after the lines above, which still read the first item.
    drag_items = std::move(items);
    // Each press gets its own channel. Together with the emptied folder map and the restarted
    // count, this keeps results of an earlier press out of the new drag.
    if (drag_disk) drag_disk->close();
    drag_disk = std::make_shared<DragDiskChannel>();
    folder_filesystems.clear();
    // Stands for the read of the items themselves, started on the next line.
    disk_reads_pending = 1;
    read_drag_items_disk(drag_disk, std::move(paths));
    drag_filesystem.reset();
    // The target begins as the source pane, where take_drop drops nothing. The id is copied here
    // because it is moved into drag_source_pane below.
    drop_target = DropOnPane{source_pane};
    drop_filesystem.reset();
    drag_keys = {};
    drag_source_pane = std::move(source_pane);
    drag_press_point = press;
    drag_last_point = press;
    dragging = false;
    update_drag_copy();
    redraw();
}

// News that names a folder answers a read from set_drop_target; news without one answers the read
// of the dragged items. The copy choice is recomputed once, after the whole batch.
bool PaneSelection::take_drag_disk_news() {
    if (!drag_disk) return false;
    bool taken = false;
    bool rows_changed = false;
    for (DragDiskNews& news : drag_disk->drain()) {
        taken = true;
        // The count is unsigned, so the test keeps it from wrapping below zero.
        if (disk_reads_pending > 0) --disk_reads_pending;
        if (news.folder) {
            folder_filesystems[*news.folder] = news.filesystem;
            const auto* target = std::get_if<DropOnFolder>(&drop_target);
            // The pointer may have moved on since the read was asked for; then the answer is only
            // kept in the map, for a later hover.
            if (target && target->folder == *news.folder) drop_filesystem = news.filesystem;
            continue;
        }
        drag_filesystem = news.filesystem;
        // Bounded by the shorter list, so rows without an answer keep the value they had. Only
        // drag_rows is corrected; drag_items keeps its own is_dir.
        for (size_t i = 0; i < drag_rows.size() && i < news.item_is_dir.size(); ++i) {
            rows_changed = rows_changed || drag_rows[i].is_dir != news.item_is_dir[i];
            drag_rows[i].is_dir = news.item_is_dir[i];
        }
        if (!drag_rows.empty()) drag_first_is_dir = drag_rows.front().is_dir;
    }
    if (!taken) return false;
    update_drag_copy();
    // update_drag_copy redraws only when the copy choice flips, so changed rows need their own
    // redraw.
    if (rows_changed && dragging) redraw();
    return true;
}

void PaneSelection::drag_pointer_move(float x, float y, DropKeys keys) {
    take_drag_disk_news();
    set_drag_keys(keys);
    track_drag_pointer(x, y);
}

void PaneSelection::drag_pointer_move_outside(float x, float y, DropKeys keys) {
    if (drag_source_pane) drag_pointer_move(x, y, keys);
}

void PaneSelection::drag_hover_nowhere() {
    if (drag_source_pane) set_drop_target(std::monostate{});
}

void PaneSelection::drag_hover_row(float x, float y, const PaneItemRef& row,
                                   std::string_view pane_id) {
    if (!drag_source_pane) return;
    // Hovering also tracks the pointer, so a press can become a drag here. The target is set even
    // below the start distance, but take_drop ignores it until dragging is true.
    track_drag_pointer(x, y);
    if (row.is_dir) {
        set_drop_target(DropOnFolder{row.path, std::string(pane_id)});
    } else {
        set_drop_target(DropOnPane{std::string(pane_id)});
    }
}

void PaneSelection::drag_hover_pane(std::string_view pane_id) {
    if (dragging || drag_source_pane) set_drop_target(DropOnPane{std::string(pane_id)});
}

std::optional<PaneDrop> PaneSelection::take_drop(std::string_view pane_id, DropKeys keys) {
    // A press released without enough movement is a plain click: its state is cleared and nothing
    // is dropped.
    if (!dragging || !drag_source_pane) {
        clear_drag();
        return std::nullopt;
    }
    take_drag_disk_news();  // reads done by now decide, without waiting for the pump
    set_drag_keys(keys);
    // Taken out before clear_drag resets the fields, and after set_drag_keys, which still needs
    // drop_target to settle drag_copy.
    const DropTarget target = std::move(drop_target);
    std::vector<PaneItemRef> items = std::move(drag_items);
    const std::string source = *drag_source_pane;
    const bool copy = drag_copy;
    clear_drag();
    if (items.empty()) return std::nullopt;

    PaneDrop drop{std::move(items), {}, !copy};
    // With no target set, the pane released over decides: the source pane refuses, another one
    // gets the items with an empty folder.
    if (std::holds_alternative<std::monostate>(target)) {
        if (pane_id == source) return std::nullopt;
    } else if (const auto* pane = std::get_if<DropOnPane>(&target)) {
        if (pane->pane_id == source) return std::nullopt;
    } else {
        const auto& folder = std::get<DropOnFolder>(target).folder;
        for (const PaneItemRef& item : drop.items) {
            // A folder onto itself or into its own subtree.
            if (PathRules::is_within(folder, item.path)) return std::nullopt;
        }
        drop.folder = folder;
    }
    return drop;
}

// Unless a drag with items is under way, the result is empty and the state is left alone.
// Otherwise the drag ends here, and a later take_drop finds nothing to drop.
std::vector<PaneItemRef> PaneSelection::take_drag_out_items() {
    if (!dragging || drag_items.empty()) return {};
    std::vector<PaneItemRef> items = std::move(drag_items);
    clear_drag();
    return items;
}

}  // namespace tovimar
