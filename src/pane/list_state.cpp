#include "pane/list_state.h"

#include "data/translation.h"

namespace tovimar {

ListState pane_list_state(const MidColumnPanel& pane) {
    if (pane.work.remote_loading) return ListState::skeleton;
    if (pane.listing.listing_notice) return ListState::error;
    if (!pane.listing.rows.empty() || pane.view.view_mode == PaneViewMode::file_tree) {
        return ListState::none;
    }
    if (!pane.select.filter_text.empty() && pane.listing.hidden_by_filter > 0) {
        return ListState::filtered;
    }
    return ListState::empty;
}

std::optional<std::string> pane_notice_line(const MidColumnPanel& pane) {
    if (pane.work.remote_loading) return tr("loading remote directory...");
    return pane.listing.listing_notice;
}

std::string filtered_state_title(const MidColumnPanel& pane) {
    return tr_named("No matches for \"{q}\"", {{"q", pane.select.filter_text}});
}

std::string filtered_state_detail(const MidColumnPanel& pane) {
    return tr_named("Filter is hiding {n} items",
                    {{"n", std::to_string(pane.listing.hidden_by_filter)}});
}

}  // namespace tovimar
