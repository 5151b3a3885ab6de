/*
 * Walks panes through visits, searches, back and forward steps, and checks the two history lists
 * and the final location. Visiting a new place puts the old one on the back list and empties the
 * forward list, while stepping moves places from one list to the other. The table runs step
 * scripts against real temp folders, and the last test follows a visit to a file. Searches get no
 * reply from the harness, but the pane's location changes at once.
 */
#include "pane/pane_history.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "navigation_harness.h"
#include "pane/pane_navigation.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::NavigationHarness;
using testing::TempDir;

TEST(PaneHistoryKey, TrailingSlashesGoCaseStays) {
    // Closing slashes are cut so that both spellings of a folder count as one place, but the root
    // keeps its only slash.
    EXPECT_EQ(history_key("/tmp/Data//"), "/tmp/Data");
    EXPECT_EQ(history_key("/"), "/");
    EXPECT_EQ(history_key("sftp://h:22/"), "sftp://h:22");
    EXPECT_NE(history_key("/tmp/A/"), history_key("/tmp/a/"));
}

// Steps, separated by blanks: "go:{path}" navigates, "back" and "forward" step (their results
// are checked against "back!" / "forward!" meaning "makes no step"), "search:{query}" searches.
struct HistoryCase {
    const char* name;
    const char* start;
    const char* steps;
    const char* location;
    std::vector<std::string> back;
    std::vector<std::string> forward;
};

TEST(PaneHistorySteps, TableOfEdgeCases) {
    TempDir dir;
    for (const char* sub : {"Data", "x", "y"}) ::mkdir((dir / sub).c_str(), 0755);
    const auto t = [&](std::string text) {
        // Runs until no placeholder is left, which relies on the temp path not containing "{t}"
        // itself.
        for (size_t at; (at = text.find("{t}")) != std::string::npos;)
            text.replace(at, 3, dir.path());
        return text;
    };
    // In the duplicate case the visits to x, the start folder and x record start, x, start; the
    // fourth visit is to the current folder and adds nothing. In the search case only x is
    // recorded, so one step back from y skips the search and lands on x.
    const HistoryCase cases[] = {
        {"the same folder without its / records nothing",
         "{t}/Data/",
         "go:{t}/Data",
         "{t}/Data/",
         {},
         {}},
        {"only a duplicate of the top is skipped",
         "{t}/",
         "go:{t}/x/ go:{t}/ go:{t}/x/ go:{t}/x",
         "{t}/x/",
         {"{t}/", "{t}/x/", "{t}/"},
         {}},
        {"leaving a search records nothing",
         "{t}/x/",
         "search:notes go:{t}/y back",
         "{t}/x/",
         {},
         {"{t}/y/"}},
        {"back from a search, forward returns to it",
         "{t}/x/",
         "search:notes back forward",
         "search://notes",
         {"{t}/x/"},
         {}},
        {"nothing to step to", "{t}/x/", "back! forward!", "{t}/x/", {}, {}},
        {"a new place after back clears forward",
         "{t}/",
         "go:{t}/x go:{t}/y back go:{t}/Data",
         "{t}/Data/",
         {"{t}/", "{t}/x/"},
         {}},
        {"back then forward keeps both lists",
         "{t}/",
         "go:{t}/x go:{t}/y back back forward",
         "{t}/x/",
         {"{t}/"},
         {"{t}/y/"}},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness per case, so no history carries over.
        NavigationHarness h(t(c.start));
        // The steps are split at blanks after the paths are filled in, so the temp path must not
        // contain one.
        std::istringstream steps(t(c.steps));
        for (std::string step; steps >> step;) {
            if (step == "back" || step == "back!") {
                // Compares the returned flag too: a step with "!" must report that it did not
                // move.
                EXPECT_EQ(go_back(h.pane), step == "back") << step;
            } else if (step == "forward" || step == "forward!") {
                EXPECT_EQ(go_forward(h.pane), step == "forward") << step;
            } else if (step.starts_with("go:")) {
                navigate_pane(h.pane, step.substr(3));
            } else if (step.starts_with("search:")) {
                open_search_in_pane(h.pane, step.substr(7), std::nullopt);
            }
        }
        EXPECT_EQ(h.pane.location.current_location, t(c.location));
        std::vector<std::string> back, forward;
        for (const std::string& b : c.back) back.push_back(t(b));
        for (const std::string& f : c.forward) forward.push_back(t(f));
        EXPECT_EQ(h.pane.location.back_history, back);
        EXPECT_EQ(h.pane.location.forward_history, forward);
    }
}

TEST(PaneHistorySteps, BackAndForwardAroundAFileReturnUnchanged) {
    TempDir dir;
    ::mkdir((dir / "docs").c_str(), 0755);
    dir.write("docs/a.txt", "a");
    NavigationHarness h(dir.path() + "/");
    // Navigating to a file opens its folder and puts the cursor on the file.
    navigate_pane(h.pane, dir / "docs/a.txt");
    EXPECT_EQ(h.pane.location.current_location, dir / "docs/");
    EXPECT_EQ(h.pane.select.cursor, (PaneItemRef{dir / "docs/a.txt", false}));
    // Copies, because going back and then forward has to restore both lists exactly.
    const auto back = h.pane.location.back_history;
    const auto forward = h.pane.location.forward_history;
    // Taken after the first visit, so only a walk started by stepping would raise the count.
    const int visits = h.folder_size_starts;
    ASSERT_TRUE(go_back(h.pane));
    EXPECT_EQ(h.pane.location.current_location, dir.path() + "/");
    ASSERT_TRUE(go_forward(h.pane));
    EXPECT_EQ(h.pane.location.current_location, dir / "docs/");
    EXPECT_EQ(h.pane.location.back_history, back);
    EXPECT_EQ(h.pane.location.forward_history, forward);
    EXPECT_EQ(h.folder_size_starts, visits);  // re-opening starts no walk
}

}  // namespace
}  // namespace tovimar
