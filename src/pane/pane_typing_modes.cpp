/*
 * Each function edits the mode flags or texts in pane.select and then reports through
 * pane.changed(). Edits of the filter text also rebuild the rows first, which edits of the find
 * text do not.
 */
#include "pane/pane_typing_modes.h"

#include "data/typed_text.h"
#include "pane/pane_rows.h"

namespace tovimar {

namespace {

// The filter is part of the rows key, so a rebuild narrows the rows without reading the folder
// again on every key.
void show_filtered_rows(MidColumnPanel& pane) {
    // Rebuilt before the report, so whoever reacts to it meets the narrowed rows.
    rebuild_pane_rows(pane);
    pane.changed();
}

}  // namespace

void open_find(MidColumnPanel& pane) {
    pane.select.find_mode = true;
    // Only the mode ends; the filter text remains and keeps narrowing the rows.
    pane.select.filter_mode = false;
    pane.changed();
}

void close_find(MidColumnPanel& pane) {
    pane.select.find_text.clear();
    pane.select.find_mode = false;
    pane.changed();
}

void type_into_find(MidColumnPanel& pane, std::string_view key) {
    if (!pane.select.find_mode) return;
    type_key_into(pane.select.find_text, key);
    pane.changed();
}

void open_filter_bar(MidColumnPanel& pane) {
    pane.select.filter_mode = true;
    pane.select.find_mode = false;
    pane.changed();
}

void type_into_filter(MidColumnPanel& pane, std::string_view key) {
    if (!pane.select.filter_mode) return;
    type_key_into(pane.select.filter_text, key);
    show_filtered_rows(pane);
}

void clear_pane_filter(MidColumnPanel& pane) {
    pane.select.filter_text.clear();
    pane.select.filter_mode = false;
    show_filtered_rows(pane);
}

void leave_modes(MidColumnPanel& pane) {
    PaneSelectionState& select = pane.select;
    // With no mode on, Escape causes no report. The find text is not emptied here, unlike in
    // close_find.
    if (!select.visual_mode && !select.filter_mode && !select.find_mode) return;
    select.visual_mode = false;
    select.filter_mode = false;
    select.find_mode = false;
    select.visual_anchor.reset();
    pane.changed();
}

}  // namespace tovimar
