/*
 * Works on the popup state that its callers own, without input, drawing or searching of its own.
 * The selection is a position among the visible rows, not in the full result list, so moving it
 * and reading the chosen row both recompute the filtered and sorted order first.
 */
#include "search/search_popup.h"

#include <algorithm>

#include "data/orderings.h"
#include "data/unicode_case.h"

namespace tovimar {

void close_search_popup(SearchPopupState& popup) {
    popup.open = false;
    popup.selected = 0;
    popup.generation += 1;
    // Only this side's hold on the channel is let go. The worker has its own share and can still
    // send into it.
    popup.task.reset();
    popup.task_running = false;
    popup.searching = false;
    popup.rows.clear();
}

std::optional<std::string> search_scope(const SearchPopupState& popup) {
    if (popup.scope_mode == SearchScopeMode::current_drive && !popup.drive.empty()) {
        return popup.drive.back() == '/' ? popup.drive : popup.drive + "/";
    }
    if (popup.scope_mode == SearchScopeMode::current_folder && popup.folder) {
        std::string folder = *popup.folder;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        return folder;
    }
    // Also reached when the wanted drive or folder is not known, so such a search covers every
    // drive.
    return std::nullopt;
}

std::vector<size_t> search_popup_visible_rows(const SearchPopupState& popup) {
    const auto filter = popup.filter == 1   ? PopupFilter::FoldersOnly
                        : popup.filter == 2 ? PopupFilter::FilesOnly
                                            : PopupFilter::All;
    const auto sort = popup.sort == 1   ? PopupSort::Modified
                      : popup.sort == 2 ? PopupSort::Size
                                        : PopupSort::Delivered;
    return search_popup_row_order(popup.rows, filter, sort, [](const SearchPopupRow& row) {
        return PopupRowFields{row.modified, row.size, row.is_dir};
    });
}

void move_search_popup_selection(SearchPopupState& popup, int step) {
    const size_t count = search_popup_visible_rows(popup).size();
    const size_t last = count == 0 ? 0 : count - 1;
    // A changed filter can leave the selection past the end, so it is clamped before the step:
    // selected 9 with 4 visible rows and step -1 becomes 3, then 2.
    size_t at = std::min(popup.selected, last);
    if (step < 0 && at > 0) --at;
    if (step > 0 && at < last) ++at;
    popup.selected = at;
}

std::optional<SearchPopupRow> chosen_search_popup_row(const SearchPopupState& popup) {
    const std::vector<size_t> visible = search_popup_visible_rows(popup);
    if (visible.empty()) return std::nullopt;
    // The visible position is translated to an index in `rows`; using the selection on `rows`
    // directly would pick another hit once a filter or sort applies.
    return popup.rows[visible[std::min(popup.selected, visible.size() - 1)]];
}

std::vector<std::pair<size_t, size_t>> ascii_match_ranges(std::string_view name,
                                                          std::string_view needle) {
    std::vector<std::pair<size_t, size_t>> ranges;
    if (needle.empty()) return ranges;
    const std::string haystack = to_lower_ascii(name);
    const std::string wanted = to_lower_ascii(needle);
    // Continuing after the whole match prevents overlaps: "aa" in "aaaa" gives (0, 2) and (2, 2).
    // Offsets come from the lowered copy but are applied to `name`, so lowering must keep the byte
    // count.
    for (size_t at = haystack.find(wanted); at != std::string::npos;
         at = haystack.find(wanted, at + wanted.size())) {
        ranges.emplace_back(at, wanted.size());
    }
    return ranges;
}

}  // namespace tovimar
