/*
 * Keeps the centre's tabs, with the live panes and split tree of the active one, and carries out
 * every edit on them. State, pins and tints are stored by tab id, so they stay with their tab when
 * indexes shift. Switching runs in a fixed order: snapshot_active_tab stores the live tree and
 * panes under the active id, the active index moves, and restore_tab_state loads the other tab's
 * state. Edits return a CenterChange that names what changed and which save is wanted; a refused
 * edit returns an empty one or just a status text.
 */
#include "workspace/center_shell.h"

#include <algorithm>
#include <limits>

#include "data/translation.h"
#include "data/utf8.h"

namespace tovimar {
namespace {

uint64_t saturating_next(uint64_t value) {
    return value == std::numeric_limits<uint64_t>::max() ? value : value + 1;
}

// Passing nullopt as the exception compares unequal to every index, so all labels are checked; a
// rename passes its own index so that a tab may keep its label.
bool label_taken(const std::vector<WorkspaceTab>& tabs, std::string_view label,
                 std::optional<size_t> except) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i != except && tabs[i].label == label) return true;
    }
    return false;
}

CenterChange tabs_changed() { return {.tabs = true, .center_save = true}; }
CenterChange tab_and_panes_changed() {
    return {.tabs = true, .tree = true, .panes = true, .center_save = true};
}

}  // namespace

CenterShell::CenterShell(std::shared_ptr<PaneSelection> model, PaneFactory factory,
                         std::string start_location)
    : tree(default_pane_layout()),
      pane_model(std::move(model)),
      fallback_location(std::move(start_location)),
      factory_(std::move(factory)) {
    pane_model->set_active_pane("mid-left");
    // No slot is filled yet, so the factory gets a null settings source for these two panes. Later
    // panes get the pane in the left slot.
    panes["mid-left"] = make_pane("mid-left", fallback_location);
    panes["mid-right"] = make_pane("mid-right", fallback_location);
    tabs.push_back({1, "tab1"});
    tab_states[1] = TabState{tree, "mid-left", panes, live_locations()};
    refresh_slot_panes();
}

void CenterShell::set_pane_change_handler(std::function<void(const std::string&)> handler) {
    *pane_changed_ = std::move(handler);
}

PanePtr CenterShell::make_pane(const std::string& id, std::string_view location) {
    PanePtr pane = factory_(id, location, left_slot.get());
    // The pane holds the shared holder of the handler, not the handler itself, so one set after
    // this pane was made still reaches it. The id is copied because the caller's string may not
    // outlive the pane.
    pane->on_change = [hook = pane_changed_, id] {
        if (*hook) (*hook)(id);
    };
    return pane;
}

PaneLocations CenterShell::live_locations() const {
    PaneLocations out;
    for (const auto& [id, pane] : panes) out[id] = pane->location.current_location;
    return out;
}

std::optional<size_t> CenterShell::tab_index_of(uint64_t tab_id) const {
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].id == tab_id) return i;
    }
    return std::nullopt;
}

// ---- tabs ----

void CenterShell::snapshot_active_tab() {
    if (active >= tabs.size()) return;
    // Stores pointers to the same pane objects, so a tab that is switched away from keeps its
    // panes and gets them back unchanged.
    tab_states[tabs[active].id] =
        TabState{tree, pane_model->active_pane_id, panes, live_locations()};
}

// Loads a tab's state into the live fields without saving the current one: callers that want to
// keep it must take a snapshot first. An unknown index or a tab without a state changes nothing.
CenterChange CenterShell::restore_tab_state(size_t index) {
    if (index >= tabs.size()) return {};
    const auto found = tab_states.find(tabs[index].id);
    if (found == tab_states.end()) return {};
    TabState& state = found->second;
    // An empty map means the tab has never been shown. Its panes are made now from the saved
    // locations and kept in the state, so this happens once per tab.
    if (state.panes.empty()) {
        for (const std::string& id : collect_pane_leaf_ids(state.layout)) {
            const auto saved = state.locations.find(id);
            state.panes[id] =
                make_pane(id, saved != state.locations.end() ? saved->second : fallback_location);
        }
    }
    panes = state.panes;
    tree = state.layout;
    refresh_slot_panes();
    if (panes.contains(state.active_pane)) {
        // Runs after panes and tree are replaced, so the model is given an id that exists in the
        // new tab; if the saved one is missing, the first leaf is used.
        pane_model->set_active_pane(state.active_pane);
    } else if (const std::vector<std::string> ids = collect_pane_leaf_ids(tree); !ids.empty()) {
        pane_model->set_active_pane(ids.front());
    }
    return {.tree = true, .panes = true};
}

CenterChange CenterShell::new_workspace_tab() {
    snapshot_active_tab();
    const uint64_t id = next_tab_id;
    next_tab_id = saturating_next(next_tab_id);
    // The new tab copies the layout and folders but gets no panes, so restoring it makes its own
    // instead of sharing those of the tab it came from.
    tab_states[id] = TabState{tree, pane_model->active_pane_id, {}, live_locations()};
    std::string label;
    // Finds the lowest free number: with tab1 and tab3 open, the new tab is tab2.
    for (uint64_t n = 1;; ++n) {
        label = "tab" + std::to_string(n);
        if (!label_taken(tabs, label, std::nullopt)) break;
    }
    tabs.push_back({id, std::move(label)});
    active = tabs.size() - 1;
    restore_tab_state(active);
    return tab_and_panes_changed();
}

CenterChange CenterShell::duplicate_workspace_tab(size_t index) {
    if (index >= tabs.size()) return {};
    snapshot_active_tab();
    const uint64_t id = next_tab_id;
    next_tab_id = saturating_next(next_tab_id);
    const auto source = tab_states.find(tabs[index].id);
    // The snapshot above makes this entry current even when the active tab is the one copied. The
    // pane map stays empty here too, so the copy gets its own panes when first shown.
    tab_states[id] = source != tab_states.end() ? TabState{source->second.layout,
                                                           source->second.active_pane,
                                                           {},
                                                           source->second.locations}
                                                : TabState{tree, "mid-left", {}, {}};
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(index + 1), {id, tabs[index].label});
    // Keeps the same tab active: with tab 2 active, copying tab 0 inserts at 1 and the active
    // index becomes 3. Copying the active tab itself leaves the original active.
    if (index + 1 <= active) ++active;
    return tabs_changed();
}

CenterChange CenterShell::switch_to_tab(size_t index) {
    if (index >= tabs.size() || index == active) return {};
    snapshot_active_tab();
    active = index;
    restore_tab_state(index);
    return tab_and_panes_changed();
}

// Only the sign of delta counts, and zero moves right. At either end the tab trades places with
// the one at the opposite end: with three tabs and the last active, moving right swaps 2 and 0.
CenterChange CenterShell::swap_active_tab(int delta) {
    if (tabs.size() < 2 || active >= tabs.size()) return {};
    snapshot_active_tab();
    size_t target = 0;
    if (delta >= 0) {
        target = (active + 1) % tabs.size();
    } else {
        target = active == 0 ? tabs.size() - 1 : active - 1;
    }
    std::swap(tabs[active], tabs[target]);
    active = target;
    return tabs_changed();
}

// The target is a gap between tabs, counted before the removal, from 0 to the number of tabs. The
// gaps on either side of the tab itself would leave it in place, so they change nothing.
CenterChange CenterShell::move_workspace_tab(size_t from, size_t to) {
    if (from >= tabs.size()) return {};
    to = std::min(to, tabs.size());
    if (to == from || to == from + 1) return {};
    WorkspaceTab moved = std::move(tabs[from]);
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(from));
    // Removing the tab shifts later gaps down by one: moving tab 0 to gap 3 places it at 2.
    const size_t placed = from < to ? to - 1 : to;
    tabs.insert(tabs.begin() + static_cast<std::ptrdiff_t>(placed), std::move(moved));
    // The active index follows its tab. In that same move an active tab 1 becomes 0, while an
    // active tab 3 lies beyond the moved range and keeps its index.
    if (active == from) {
        active = placed;
    } else if (from < active && active <= placed) {
        --active;
    } else if (placed <= active && active < from) {
        ++active;
    }
    return tabs_changed();
}

bool CenterShell::tab_closable(size_t index) const {
    return tabs.size() >= 2 && index < tabs.size() && !pinned.contains(tabs[index].id);
}

// Only passes the tab's id to the pane model; the tab itself stays until close_workspace_tab is
// called.
bool CenterShell::request_tab_close(size_t index) {
    if (!tab_closable(index)) return false;
    pane_model->request_tab_close(tabs[index].id);
    return true;
}

// Refuses the last tab but does not look at pins, which are checked earlier in tab_closable.
// Nothing is snapshotted, since the closed tab's state is dropped anyway.
CenterChange CenterShell::close_workspace_tab(size_t index) {
    if (index >= tabs.size() || tabs.size() < 2) return {};
    const uint64_t id = tabs[index].id;
    pinned.erase(id);
    tab_states.erase(id);
    tabs.erase(tabs.begin() + static_cast<std::ptrdiff_t>(index));
    CenterChange change = tabs_changed();
    if (index == active) {
        // The right neighbour has moved into the freed index and becomes active; when the last of
        // three tabs closes, 2 is clamped to 1.
        active = std::min(active, tabs.size() - 1);
        restore_tab_state(active);
        change.tree = change.panes = true;
    } else if (index < active) {
        --active;
    }
    refresh_slot_panes();
    return change;
}

CenterChange CenterShell::close_other_tabs(size_t index) {
    if (index >= tabs.size()) return {};
    snapshot_active_tab();
    const uint64_t kept = tabs[index].id;
    // Pinned tabs stay along with the chosen one, and each dropped tab takes its saved state with
    // it.
    std::erase_if(tabs, [&](const WorkspaceTab& tab) {
        const bool drop = tab.id != kept && !pinned.contains(tab.id);
        if (drop) tab_states.erase(tab.id);
        return drop;
    });
    // Searched again by id because the removals moved it: keeping tab 3 beside a pinned tab 1
    // leaves it at index 1.
    active = tab_index_of(kept).value_or(0);
    restore_tab_state(active);
    return tab_and_panes_changed();
}

CenterChange CenterShell::toggle_tab_pin(size_t index) {
    if (index >= tabs.size()) return {};
    const uint64_t id = tabs[index].id;
    // The erase returns how many entries it removed, so 0 means the tab was not pinned and gets
    // its pin now.
    if (!pinned.erase(id)) pinned.insert(id);
    return tabs_changed();
}

CenterChange CenterShell::rename_workspace_tab(size_t index, std::string_view text) {
    if (index >= tabs.size()) return {};
    const std::string name(trim_white_space(text));
    if (name.empty()) return {};
    std::string label = name;
    // A taken name gets the first free suffix from 2 up: a second "docs" becomes "docs (2)".
    for (uint64_t n = 2; label_taken(tabs, label, index); ++n) {
        label = name + " (" + std::to_string(n) + ")";
    }
    tabs[index].label = std::move(label);
    return tabs_changed();
}

CenterChange CenterShell::set_tab_tint(size_t index, std::optional<std::string> colour) {
    if (index >= tabs.size()) return {};
    if (colour) {
        tints[tabs[index].id] = std::move(*colour);
    } else {
        tints.erase(tabs[index].id);
    }
    return tabs_changed();
}

// ---- panes ----

PaneEdit CenterShell::split_active_pane(PaneSplitCode code) {
    const std::string limit =
        tr_named("at most {MAX_PANES} panes", {{"MAX_PANES", std::to_string(kMaxPanes)}});
    if (panes.size() >= kMaxPanes) return {.status = limit};
    const std::string new_id = "mid-" + std::to_string(pane_counter);
    // Only a saturated counter can name a live pane again; one pane never sits in two leaves.
    if (panes.contains(new_id)) return {.status = limit};
    pane_counter = saturating_next(pane_counter);

    const std::string active_id = pane_model->active_pane_id;
    const PanePtr active_pane = pane_entity_by_id(active_id);
    // The new pane opens where the active one is, or at the fallback when that pane is missing or
    // has no location yet.
    std::string start = fallback_location;
    if (active_pane && !active_pane->location.current_location.empty()) {
        start = active_pane->location.current_location;
    }
    panes[new_id] = make_pane(new_id, start);

    // Above and below stack the panes in a v split, left and right use an h split; new_left and
    // new_above put the new leaf first.
    const bool stacked = code == PaneSplitCode::new_above || code == PaneSplitCode::new_below;
    const bool new_first = code == PaneSplitCode::new_left || code == PaneSplitCode::new_above;
    PaneNode added = PaneNode::leaf(new_id);
    PaneNode kept = PaneNode::leaf(active_id);
    PaneNode split = new_first ? PaneNode::split(stacked ? SplitDir::v : SplitDir::h, 0.5f,
                                                 std::move(added), std::move(kept))
                               : PaneNode::split(stacked ? SplitDir::v : SplitDir::h, 0.5f,
                                                 std::move(kept), std::move(added));
    // If the active id has no leaf in the tree, the whole tree becomes the first half of a new
    // split, so the pane just added still gets a place.
    if (!replace_pane_leaf(tree, active_id, std::move(split))) {
        tree = PaneNode::split(SplitDir::h, 0.5f, std::move(tree), PaneNode::leaf(new_id));
    }
    if (stacked) {
        equalize_row_splits(tree);
    } else {
        equalize_column_splits(tree);
    }
    refresh_slot_panes();
    pane_model->set_active_pane(new_id);
    return {.change = {.tree = true, .panes = true, .workspace_save = true},
            .status = tr_named("added pane {id}", {{"id", new_id}}),
            .new_pane_id = new_id};
}

PaneEdit CenterShell::remove_active_pane() {
    if (panes.size() < 2) return {.status = tr("keep at least one pane")};
    const std::string active_id = pane_model->active_pane_id;
    // The leaf goes first: if it cannot be removed, the pane map is still untouched and matches
    // the tree.
    if (!remove_pane_leaf(tree, active_id)) return {.status = tr("cannot close the pane")};
    panes.erase(active_id);
    equalize_all_splits(tree);
    refresh_slot_panes();
    pane_model->set_active_pane(collect_pane_leaf_ids(tree).front());
    // The removed pane was the active one, so the first remaining leaf takes over.
    return {.change = {.tree = true, .panes = true, .workspace_save = true},
            .status = tr("pane closed")};
}

PaneEdit CenterShell::equalize_panes() {
    equalize_all_splits(tree);
    return {.change = {.tree = true, .workspace_save = true}, .status = tr("panes equalized")};
}

PanePtr CenterShell::pane_entity_by_id(std::string_view pane_id) const {
    const auto found = panes.find(std::string(pane_id));
    return found == panes.end() ? nullptr : found->second;
}

std::vector<PanePtr> CenterShell::pane_entities_in_tree_order() const {
    std::vector<PanePtr> out;
    for (const std::string& id : collect_pane_leaf_ids(tree)) {
        if (PanePtr pane = pane_entity_by_id(id)) out.push_back(std::move(pane));
    }
    return out;
}

// Must run after any change to the tree or the pane map. The tree needs at least one leaf; with
// just one, both slots point to the same pane.
void CenterShell::refresh_slot_panes() {
    const std::vector<std::string> ids = collect_pane_leaf_ids(tree);
    if (PanePtr first = pane_entity_by_id(ids.front())) left_slot = std::move(first);
    PanePtr second = ids.size() > 1 ? pane_entity_by_id(ids[1]) : nullptr;
    right_slot = second ? std::move(second) : left_slot;
}

// ---- split handles ----

void CenterShell::begin_split_drag(std::string path, float coord, SplitDir axis,
                                   float drawn_share) {
    split_drag = SplitDrag{std::move(path), coord, axis, drawn_share};
}

CenterChange CenterShell::drag_split_to(float coord, float window_extent, bool button_held) {
    if (!split_drag) return {};
    // A move without the button means the release was missed, so the drag ends here and its ratio
    // is kept.
    if (!button_held) return end_split_drag();
    const float share = split_drag_share(*split_drag, coord, window_extent);
    if (!set_split_ratio_at_path(tree, split_drag->path, share)) return {};
    // No save is asked for while dragging; end_split_drag does that once.
    return {.tree = true};
}

CenterChange CenterShell::end_split_drag() {
    if (!split_drag) return {};
    split_drag.reset();
    return {.tree = true, .workspace_save = true};
}

CenterChange CenterShell::reset_split(std::string_view path) {
    // Any drag is dropped first, otherwise its next move would replace the even share set below.
    split_drag.reset();
    set_split_ratio_at_path(tree, path, 0.5f);
    return {.tree = true, .workspace_save = true};
}

}  // namespace tovimar
