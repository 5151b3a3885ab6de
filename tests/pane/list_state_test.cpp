/*
 * Fills in a pane's fields by hand and checks which state its list area is in, along with the
 * notice, the titles and the time until the state changes. The first test changes one pane step by
 * step, so each check also shows which condition outranks those set before it. Further tests cover
 * the match counter and the number badges of rows.
 */
#include "pane/list_state.h"

#include <gtest/gtest.h>

#include "pane/find_count.h"
#include "pane/index_badge.h"

namespace tovimar {
namespace {

PaneEntry row(const std::string& name) { return make_pane_entry(name, "/d/" + name, 1, false); }

TEST(ListState, FirstStateThatApplies) {
    MidColumnPanel pane;
    EXPECT_EQ(pane_list_state(pane), ListState::empty);
    EXPECT_FALSE(pane_notice_line(pane));

    pane.select.filter_text = "zzz";
    pane.listing.hidden_by_filter = 4;
    EXPECT_EQ(pane_list_state(pane), ListState::filtered);
    EXPECT_EQ(filtered_state_title(pane), "No matches for \"zzz\"");
    EXPECT_EQ(filtered_state_detail(pane), "Filter is hiding 4 items");

    // The filter values are still set, so this shows that the tree view suppresses the filtered
    // state. Details mode is restored for the steps that follow.
    pane.view.view_mode = PaneViewMode::file_tree;
    EXPECT_EQ(pane_list_state(pane), ListState::none);
    pane.view.view_mode = PaneViewMode::details;

    // One visible row is enough to leave the filtered state, although the filter text and hidden
    // count remain.
    pane.listing.rows = std::vector<PaneEntry>{row("a")};
    EXPECT_EQ(pane_list_state(pane), ListState::none);
    pane.listing.listing_notice = "Cannot read local directory: denied";
    EXPECT_EQ(pane_list_state(pane), ListState::error);  // even with rows
    EXPECT_EQ(pane_notice_line(pane), "Cannot read local directory: denied");

    // Loading outranks the error, and its text replaces the listing notice, which is still set.
    pane.work.remote_loading = true;
    EXPECT_EQ(pane_list_state(pane), ListState::skeleton);
    EXPECT_EQ(pane_notice_line(pane), "loading remote directory...");
}

TEST(ListState, AFirstLocalListingShowsNothingThenTheSkeletonNeverTheEmptyFolder) {
    MidColumnPanel pane;
    pane.location.current_location = "/big/";
    LocalListingCache& cache = pane.listing.local;
    // These fields describe a read in progress. The time is passed in as an argument, so the test
    // can step through the delay without sleeping.
    cache.task = std::make_shared<TaskToken>();
    cache.reading = "/big/";
    cache.started = PaneClock::time_point{} + std::chrono::seconds(10);
    const auto at = [&](int ms) { return cache.started + std::chrono::milliseconds(ms); };

    EXPECT_EQ(pane_list_state(pane, at(0)), ListState::none);
    // The skeleton is due 150 ms after the start, so 50 ms remain at 100 ms. Once it shows, no
    // timed change is left.
    EXPECT_EQ(list_state_changes_in(pane, at(100)), std::chrono::milliseconds(50));
    EXPECT_EQ(pane_list_state(pane, at(149)), ListState::none);
    EXPECT_EQ(pane_list_state(pane, at(150)), ListState::skeleton);
    EXPECT_EQ(list_state_changes_in(pane, at(150)), std::nullopt);

    // A new read of the folder already listed keeps its rows meanwhile.
    cache.folder = "/big/";
    // The folder listed last is now the current one, so its lack of rows is a known result and
    // counts as empty even during the read.
    EXPECT_EQ(pane_list_state(pane, at(500)), ListState::empty);
    EXPECT_EQ(list_state_changes_in(pane, at(0)), std::nullopt);
}

TEST(FindCount, CursorPlaceAmongMatches) {
    const std::vector<PaneEntry> rows = {row("report.txt"), row("notes"), row("Reports"),
                                         row("old-REPORT")};
    const auto at = [&](size_t i) { return PaneItemRef{rows[i].path(), false}; };
    // Rows 0, 2 and 3 contain "rep" in some case, so index 2 is the second match. A cursor on a
    // row that does not match, or no cursor, counts as 0. Blanks around the search text are
    // ignored.
    EXPECT_EQ(find_count_text(rows, at(2), "rep"), "2 of 3");
    EXPECT_EQ(find_count_text(rows, at(1), "rep"), "0 of 3");
    EXPECT_EQ(find_count_text(rows, std::nullopt, " REP "), "0 of 3");
    EXPECT_EQ(find_count_text(rows, at(0), "xyz"), "no matches");
}

TEST(IndexBadge, OneToNineThenBlank) {
    EXPECT_EQ(index_badge_text(0), "1");
    // The index starts at zero, so 8 is the last one with a single-digit badge.
    EXPECT_EQ(index_badge_text(8), "9");
    EXPECT_EQ(index_badge_text(9), "");
    EXPECT_EQ(index_badge_text(42), "");
}

}  // namespace
}  // namespace tovimar
