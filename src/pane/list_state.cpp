/*
 * Works out what the list shows from the pane's current fields and stores nothing itself. The
 * state and the time until it changes share one first-listing test and one delay, so a check made
 * when the wait ends finds the skeleton due.
 */
#include "pane/list_state.h"

#include "data/plural_words.h"
#include "data/translation.h"

namespace tovimar {

namespace {

// A local folder the pane has no listing of yet, being read.
bool first_local_listing_runs(const MidColumnPanel& pane) {
    const LocalListingCache& cache = pane.listing.local;
    const std::string& location = pane.location.current_location;
    // With cache.folder already at this location the read is a refresh, so the rows on hand stay
    // visible.
    return is_local_source(pane.location.source) && cache.task && cache.reading == location &&
           cache.folder != location;
}

}  // namespace

ListState pane_list_state(const MidColumnPanel& pane, PaneClock::time_point now) {
    if (pane.work.remote_loading) return ListState::skeleton;
    if (first_local_listing_runs(pane)) {
        // Returning here even before the delay is over keeps an unread folder from being reported
        // as empty.
        return now - pane.listing.local.started >= kLoadingStateDelay ? ListState::skeleton
                                                                      : ListState::none;
    }
    if (pane.listing.listing_notice) return ListState::error;
    if (!pane.listing.rows.empty() || pane.view.view_mode == PaneViewMode::file_tree) {
        return ListState::none;
    }
    // Filter text alone is not enough: a folder with nothing for it to hide counts as empty.
    if (!pane.select.filter_text.empty() && pane.listing.hidden_by_filter > 0) {
        return ListState::filtered;
    }
    return ListState::empty;
}

std::optional<PaneClock::duration> list_state_changes_in(const MidColumnPanel& pane,
                                                         PaneClock::time_point now) {
    if (!first_local_listing_runs(pane)) return std::nullopt;
    const PaneClock::time_point due = pane.listing.local.started + kLoadingStateDelay;
    // After 100 ms of reading, 50 ms are returned; from 150 ms on nothing is left to wait for.
    if (now >= due) return std::nullopt;
    return due - now;
}

std::optional<std::string> pane_notice_line(const MidColumnPanel& pane) {
    if (pane.work.remote_loading) return tr("loading remote directory...");
    return pane.listing.listing_notice;
}

std::string filtered_state_title(const MidColumnPanel& pane) {
    return tr_named("No matches for \"{q}\"", {{"q", pane.select.filter_text}});
}

std::string filtered_state_detail(const MidColumnPanel& pane) {
    return tr_count(pane.listing.hidden_by_filter, "Filter is hiding {n} item",
                    "Filter is hiding {n} items");
}

}  // namespace tovimar
