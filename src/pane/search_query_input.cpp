/*
 * Uses one timestamp to tell the user's edits from the echo of the pane's own fill, logs an edit,
 * and reopens the pane only if the edit leads to another location.
 */
#include "pane/search_query_input.h"

#include <string>

#include "data/app_log.h"
#include "data/text_format.h"
#include "data/utf8.h"
#include "pane/pane_navigation.h"

namespace tovimar {

void mark_search_query_filled(MidColumnPanel& pane, PaneClock::time_point now) {
    pane.input.search_query_stamp = now;
}

void search_query_changed(MidColumnPanel& pane, std::string_view text, PaneClock::time_point now) {
    std::optional<PaneClock::time_point>& stamp = pane.input.search_query_stamp;
    // An echo keeps the stamp, so more changes inside the window are dropped too; at exactly 300
    // ms the text counts as typed.
    if (stamp && now - *stamp < kSearchQueryEcho) return;
    stamp.reset();
    append_key_log("draft " + std::string(text) + " pane=" + pane.id);
    const auto* search = std::get_if<SearchResultsSource>(&pane.location.source);
    const std::string location =
        build_search_url(trim_white_space(text), search && search->scope ? *search->scope : "");
    if (location != pane.location.current_location) reopen_location(pane, location);
}

}  // namespace tovimar
