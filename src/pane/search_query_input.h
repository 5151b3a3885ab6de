#pragma once
// The query input of a search pane: a change the user makes (not one the pane made itself in
// the last 300 ms) is written to the key log as a draft and runs the search for the new text.

#include <chrono>
#include <string_view>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr std::chrono::milliseconds kSearchQueryEcho{300};

// The view filled the input itself at `now`: changes in the next 300 ms are its own echo.
void mark_search_query_filled(MidColumnPanel& pane, PaneClock::time_point now);

// Appends "draft {text} pane={id}" to logs/pim-keys.log, then reopens the search location of the
// trimmed text and the search's root folder when it differs from the pane's.
void search_query_changed(MidColumnPanel& pane, std::string_view text, PaneClock::time_point now);

}  // namespace tovimar
