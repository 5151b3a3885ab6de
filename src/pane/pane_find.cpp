/*
 * Walks the displayed rows as a ring, starting beside the cursor, and selects the first one whose
 * name contains the find text. find_step and find_submit both end find mode and report the change
 * before the search, so this happens even when nothing matches. Needle and names are lower-cased
 * the same way, which makes a plain substring test enough.
 */
#include "pane/pane_find.h"

#include "data/unicode_case.h"
#include "data/utf8.h"
#include "pane/pane_cursor.h"
#include "pane/pane_select_ops.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// `path` is a buffer reused for every row.
bool name_contains(const PaneEntry& row, std::string_view needle, std::string& path) {
    row.path_into(path);
    // The path's last component is searched, not the shown name, which can differ where the
    // original bytes are not valid UTF-8.
    const std::string name = PathRules::last_component(path);
    if (name.empty()) return false;
    // The row's lower-cased name is made once; it serves whenever it is this name.
    const std::string lowered = name == row.name ? row.name_lower : to_lower_unicode(name);
    return lowered.find(needle) != std::string::npos;
}

}  // namespace

void find_next_match(MidColumnPanel& pane, FindDirection direction) {
    const std::string needle = to_lower_unicode(trim_white_space(pane.select.find_text));
    if (needle.empty()) return;
    const DisplayRows rows = pane_display_rows(pane);
    const size_t n = rows.size();
    if (n == 0) return;
    const size_t current = rows.cursor_index(pane);
    std::string path;
    for (size_t k = 1; k <= n; ++k) {
        const size_t index =
            direction == FindDirection::next ? (current + k) % n : (current + n - k) % n;
        if (!name_contains(rows[index], needle, path)) continue;
        const PaneItemRef match = item_of_row(rows[index]);
        request_scroll_to_row(pane, index);
        // A later extension of the selection then starts from the match.
        pane.select.range_anchor = match;
        select_single_entry(pane, match);
        return;
    }
}

void find_step(MidColumnPanel& pane, FindDirection direction) {
    PaneSelectionState& select = pane.select;
    if (trim_white_space(select.find_text).empty() && !select.filter_text.empty()) {
        // Stored rather than used once, so later steps search for the same text even if the filter
        // changes.
        select.find_text = select.filter_text;
    }
    select.find_mode = false;
    pane.changed();
    find_next_match(pane, direction);
}

void find_submit(MidColumnPanel& pane) {
    pane.select.find_mode = false;
    pane.changed();
    find_next_match(pane, FindDirection::next);
}

}  // namespace tovimar
