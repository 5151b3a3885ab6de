/*
 * Feeds typed text to a pane already showing a search and checks the started jobs, the location,
 * the history and the key log. Times are passed in as arguments, so the delay after a fill is
 * tested without waiting.
 */
#include "pane/search_query_input.h"

#include <gtest/gtest.h>

#include "data/text_format.h"
#include "navigation_harness.h"
#include "pane/pane_navigation.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using std::chrono::milliseconds;
using testing::NavigationHarness;

TEST(SearchQueryInput, TypedDraftsAreLoggedAndSearchedEchoesOfThePaneAreNot) {
    NavigationHarness h;
    open_search_in_pane(h.pane, "old", std::string("/srv"));
    const size_t searches = h.search_jobs.size();
    const auto history = h.pane.location.back_history;
    const PaneClock::time_point t0 = PaneClock::now();

    mark_search_query_filled(h.pane, t0);
    // One millisecond before the delay ends, the pane's own text neither searches nor reaches the
    // log.
    search_query_changed(h.pane, "old", t0 + milliseconds(299));
    EXPECT_EQ(h.search_jobs.size(), searches);

    search_query_changed(h.pane, " rep ", t0 + milliseconds(300));
    EXPECT_EQ(h.pane.location.current_location, build_search_url("rep", "/srv"));
    ASSERT_EQ(h.search_jobs.size(), searches + 1);
    EXPECT_EQ(h.search_jobs.back().query, "rep");
    EXPECT_EQ(h.search_jobs.back().scope, "/srv");
    // A changed query replaces the search location without adding a step to go back to.
    EXPECT_EQ(h.pane.location.back_history, history);

    // The same query again reopens nothing.
    search_query_changed(h.pane, "rep", t0 + milliseconds(400));
    EXPECT_EQ(h.search_jobs.size(), searches + 1);
    // The log keeps the text as typed, spaces included, while the search used the trimmed "rep".
    // The repeated query is logged although it started no search.
    EXPECT_EQ(testing::read_text(h.data / "logs/pim-keys.log"),
              "draft  rep  pane=mid-left\ndraft rep pane=mid-left\n");
}

}  // namespace
}  // namespace tovimar
