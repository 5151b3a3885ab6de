#pragma once
// The one state a pane's file list shows instead of, or over, its rows, and the notice line.

#include <chrono>
#include <optional>
#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

enum class ListState : uint8_t { none, skeleton, error, filtered, empty };

// A local folder shows nothing at all for this long while its first listing runs, so that fast
// folders do not flicker; then the skeleton.
inline constexpr std::chrono::milliseconds kLoadingStateDelay{150};

// The first that applies: skeleton while a remote folder loads, or once a local folder's first
// listing has run for the delay (none before); error for a listing notice (even with rows); with
// no rows outside File tree view, filtered when the filter hides rows, else empty.
ListState pane_list_state(const MidColumnPanel& pane, PaneClock::time_point now = PaneClock::now());

// How long until the pane's list state changes by time alone (the skeleton of a local listing
// that still runs); none when nothing waits.
std::optional<PaneClock::duration> list_state_changes_in(const MidColumnPanel& pane,
                                                         PaneClock::time_point now);

// "loading remote directory..." while loading, else the listing notice; none without either.
std::optional<std::string> pane_notice_line(const MidColumnPanel& pane);

// `No matches for "{q}"` and "Filter is hiding {n} items", translated.
std::string filtered_state_title(const MidColumnPanel& pane);
std::string filtered_state_detail(const MidColumnPanel& pane);

// Bar fractions of the six skeleton lines.
inline constexpr float kSkeletonLineFractions[6] = {0.7f, 0.5f, 0.82f, 0.4f, 0.64f, 0.55f};

}  // namespace tovimar
