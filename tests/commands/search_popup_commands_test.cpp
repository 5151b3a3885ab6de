// The search popup's commands over a real workspace, with a name search the test holds and
// releases, so the order of typing, answers and closing is exact.

#include "commands/search_popup_commands.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "command_fixture.h"
#include "commands/overlay_key_orders.h"
#include "data/utf8.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// A search that waits until the test opens the gate, then answers every path of `found`
// whose name contains the trimmed needle (the service trims it).
struct HeldSearch {
    // Guards calls and open, which the test and the search thread both touch. Some tests read
    // calls without it, but only after settle, when no search is running.
    std::mutex mutex;
    // Serves two waits: the search waiting for the gate, and wait_for_calls waiting for a call to
    // be recorded. That is why both sides use notify_all and each wait has its own predicate.
    std::condition_variable changed;
    // Nothing closes the gate again, so after one release every later search answers at once.
    bool open = false;
    std::vector<std::pair<std::string, std::optional<std::string>>> calls;
    std::vector<IndexHit> found;
    bool fail = false;

    // The returned function keeps a pointer to this object, so the object must outlive any search
    // still running.
    NameSearch function() {
        return [this](const std::string& needle, const std::optional<std::string>& scope) {
            std::unique_lock lock(mutex);
            // Recorded before the wait, so a test can tell that a search has begun while it is
            // still held. The needle is kept untrimmed, exactly as the popup passed it.
            calls.emplace_back(needle, scope);
            changed.notify_all();
            // Waiting gives up the mutex, which lets the test count calls and open the gate while
            // the search is held here.
            changed.wait(lock, [this] { return open; });
            // Thrown only after the gate opens, so a failure can be timed just like an answer.
            if (fail) throw std::runtime_error("gone");
            IndexSearchResult result{"index", {}};
            for (const IndexHit& hit : found) {
                const std::string_view trimmed = trim_white_space(needle);
                // Matches only the last path component and minds case: "repo" finds report-a.txt,
                // but "docs" finds nothing although it is in that file's path.
                if (PathRules::last_component(hit.path).find(trimmed) != std::string::npos) {
                    result.hits.push_back(hit);
                }
            }
            return result;
        };
    }
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    size_t call_count() {
        std::lock_guard lock(mutex);
        return calls.size();
    }
};

// Ties the popup to a HeldSearch and a small real folder. Tests open the popup, type, release the
// gate and then settle; with the gate shut, settle can only time out.
struct PopupFixture : testing::CommandFixture {
    PopupFixture() {
        dir.write("docs/report-a.txt", "aaa");
        dir.write("docs/report-b.txt", "bb");
        dir.write("report-dir/x", "");
        // The tests rely on this order: rows 0 and 1 are the files and row 2 is the folder. The
        // paths exist on disk, so entering a hit can really navigate.
        search.found = {{dir / "docs/report-a.txt", false, 3},
                        {dir / "docs/report-b.txt", false, 2},
                        {dir / "report-dir", true, 0}};
        state.search_popup.search = search.function();
        state.search_popup.prewarm = [this] { ++prewarms; };
        refresh_pane(pane());
    }
    // Runs before the members are destroyed, so a test that leaves early does not strand a search
    // thread waiting on the gate.
    ~PopupFixture() { search.release(); }

    // Takes the whole query text, not the characters added to it.
    void type(const std::string& text) { on_search_query_changed(state, text); }
    // Takes answers until the popup's task has ended.
    void settle() {
        // Sleeps only when there was nothing to take, which gives a search about five seconds.
        // Taking one answer need not end the loop, because edits made meanwhile can start another
        // search.
        for (int i = 0; i < 5000 && state.search_popup.task; ++i) {
            if (!take_search_popup_result(state)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_FALSE(state.search_popup.task) << "the popup's search never answered";
    }
    void wait_for_calls(size_t count) {
        std::unique_lock lock(search.mutex);
        // The limit keeps a test from hanging when a call never comes.
        search.changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return search.calls.size() >= count; });
    }
    // Opens the popup and shows the three hits of "report".
    void show_report_hits() {
        open_search_popup(state);
        // The gate opens before the query is typed, so this search is never held and settle can
        // finish.
        search.release();
        type("report");
        settle();
        ASSERT_EQ(state.search_popup.rows.size(), 3u);
    }

    HeldSearch search;
    int prewarms = 0;
};

TEST(SearchPopupCommands, OpeningResetsEverythingAndWakesTheIndexerEachTime) {
    PopupFixture f;
    f.show_report_hits();
    SearchPopupState& popup = f.state.search_popup;
    // These values all differ from what an opening sets, so each check below proves a reset and
    // not a value that was never changed.
    popup.selected = 2;
    popup.filter = 1;
    popup.sort = 2;
    popup.scope_mode = SearchScopeMode::current_folder;
    const uint64_t generation = popup.generation;
    open_search_popup(f.state);
    EXPECT_TRUE(popup.open);
    EXPECT_EQ(popup.selected, 0u);
    EXPECT_EQ(popup.filter, 0);
    EXPECT_EQ(popup.sort, 0);
    EXPECT_EQ(popup.scope_mode, SearchScopeMode::all_drives);
    EXPECT_TRUE(popup.rows.empty());
    EXPECT_FALSE(popup.source_label);
    EXPECT_TRUE(popup.focus_pending);
    EXPECT_GT(popup.generation, generation) << "the answers of the last opening are dropped";
    EXPECT_EQ(popup.folder, f.dir.path() + "/");
    // One for the opening inside show_report_hits and one for the opening above.
    EXPECT_EQ(f.prewarms, 2);
    const std::string log = testing::read_text(f.data / "logs/pim-keys.log");
    // Both lines come from the first opening. They must be adjacent: one typed query gives one
    // kick, with nothing logged between.
    EXPECT_NE(log.find("== open_search_pop ==\n== pop kick q=\"report\" ==\n"), std::string::npos)
        << log;
}

TEST(SearchPopupCommands, EditsWhileASearchRunsFoldIntoOneMoreSearch) {
    PopupFixture f;
    open_search_popup(f.state);
    f.type("r");
    // Without this wait the edits could arrive before the search had started with "r", and the
    // recorded calls would no longer be exact.
    f.wait_for_calls(1);
    f.type("re");
    f.type("rep");
    f.type("repo ");
    EXPECT_TRUE(f.state.search_popup.searching);
    f.search.release();
    f.settle();
    // "re" and "rep" never reach the search: when "r" is answered, only the latest text, "repo ",
    // is searched. Its trailing space is passed on.
    EXPECT_EQ(f.search.calls, (decltype(f.search.calls){{"r", std::nullopt}, {"repo ", std::nullopt}}));
    EXPECT_EQ(f.state.search_popup.source_label, "index");
    EXPECT_EQ(f.state.search_popup.rows.size(), 3u);
    EXPECT_FALSE(f.state.search_popup.searching);
    EXPECT_FALSE(f.state.search_popup.task_running);
}

TEST(SearchPopupCommands, AnAnswerArrivingAfterEscapeIsNeverShown) {
    PopupFixture f;
    open_search_popup(f.state);
    f.type("report");
    f.wait_for_calls(1);
    // A copy of the pointer is kept because the popup may let go of its task on Escape, and the
    // test still has to see that channel close.
    const std::shared_ptr<Channel<SearchPopupOutcome>> late = f.state.search_popup.task;
    take_escape(f.state, note_now());
    EXPECT_FALSE(f.state.search_popup.open);
    // Opened again before the release, so the late answer meets an open popup that could wrongly
    // show it.
    open_search_popup(f.state);
    f.search.release();
    while (!late->closed()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(take_search_popup_result(f.state));
    EXPECT_TRUE(f.state.search_popup.rows.empty());
    EXPECT_FALSE(f.state.search_popup.source_label);
    EXPECT_FALSE(f.state.search_popup.searching);
}

TEST(SearchPopupCommands, ScopeChipSearchesAgainFromTheFirstRow) {
    PopupFixture f;
    f.show_report_hits();
    f.state.search_popup.selected = 2;
    // The query stays "report"; changing the scope alone is enough to start the second search.
    set_search_scope_mode(f.state, SearchScopeMode::current_folder);
    EXPECT_EQ(f.state.search_popup.selected, 0u);
    f.settle();
    ASSERT_EQ(f.search.calls.size(), 2u);
    // The scope carries no trailing slash, although popup.folder does.
    EXPECT_EQ(f.search.calls[1].second, f.dir.path());
    set_search_scope_mode(f.state, SearchScopeMode::current_drive);
    f.settle();
    // A drive scope ends in exactly one slash: "/" stays as it is, while "/media/usb" becomes
    // "/media/usb/".
    EXPECT_EQ(f.search.calls.back().second, f.pane().location.root_label == "/"
                                                 ? "/"
                                                 : f.pane().location.root_label + "/");
}

TEST(SearchPopupCommands, FiltersSortsAndSelectionBounds) {
    PopupFixture f;
    f.show_report_hits();
    SearchPopupState& popup = f.state.search_popup;
    set_search_filter(f.state, 1);
    // The result holds indexes into rows, not copies: filter 1 leaves only the folder, at index 2.
    EXPECT_EQ(search_popup_visible_rows(popup), std::vector<size_t>{2});
    toggle_search_sort(f.state, 2);
    set_search_filter(f.state, 2);
    EXPECT_EQ(search_popup_visible_rows(popup), (std::vector<size_t>{0, 1}));
    toggle_search_sort(f.state, 2);
    EXPECT_EQ(popup.sort, 0) << "a second click returns to result order";
    move_search_popup_selection(popup, -1);
    // Moving up from the first row stays there; the selection does not wrap.
    EXPECT_EQ(popup.selected, 0u);
    // The selection counts visible rows. Filter 2 shows two, so the first step reaches 1 and the
    // second has nowhere to go.
    move_search_popup_selection(popup, 1);
    move_search_popup_selection(popup, 1);
    EXPECT_EQ(popup.selected, 1u) << "kept on the last visible row";
    // Only files among the rows: Folders shows none of them.
    popup.rows.pop_back();
    set_search_filter(f.state, 1);
    EXPECT_TRUE(search_popup_visible_rows(popup).empty());
    // Filtering only hides: both files are still in rows while none is visible.
    EXPECT_EQ(popup.rows.size(), 2u);
}

TEST(SearchPopupCommands, ARemotePaneHasNoCurrentFolder) {
    PopupFixture f;
    // The location is made remote before the popup opens, since opening is what fills in folder
    // and drive.
    f.pane().location.source = RemoteFolderSource{};
    f.pane().location.root_label = "sftp://me@host";
    open_search_popup(f.state);
    EXPECT_FALSE(f.state.search_popup.folder);
    EXPECT_EQ(f.state.search_popup.drive, "sftp://me@host");
    f.state.search_popup.scope_mode = SearchScopeMode::current_folder;
    // With no folder to limit it, the current-folder mode gives no scope, the same result as
    // searching all drives.
    EXPECT_EQ(search_scope(f.state.search_popup), std::nullopt);
    f.state.search_popup.scope_mode = SearchScopeMode::current_drive;
    EXPECT_EQ(search_scope(f.state.search_popup), "sftp://me@host/");
}

TEST(SearchPopupCommands, SearchScopeTexts) {
    struct Case {
        SearchScopeMode mode;
        std::string drive;
        std::optional<std::string> folder;
        // The expected result; nullopt means the search is not limited. A folder loses its
        // trailing slash, a drive gains one, "/" is kept in both modes, and an empty drive gives
        // no scope.
        std::optional<std::string> scope;
    } cases[] = {
        {SearchScopeMode::all_drives, "/", "/home/a/", std::nullopt},
        {SearchScopeMode::current_drive, "/", "/home/a/", "/"},
        {SearchScopeMode::current_drive, "/media/usb", std::nullopt, "/media/usb/"},
        {SearchScopeMode::current_drive, "", "/x/", std::nullopt},
        {SearchScopeMode::current_folder, "/", "/home/a/", "/home/a"},
        {SearchScopeMode::current_folder, "/", "/", "/"},
        {SearchScopeMode::current_folder, "/", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SearchPopupState popup;
        popup.scope_mode = c.mode;
        popup.drive = c.drive;
        popup.folder = c.folder;
        EXPECT_EQ(search_scope(popup), c.scope) << c.drive << " " << c.folder.value_or("-");
    }
}

TEST(SearchPopupCommands, EnterTable) {
    enum class Expect { revealed_file, entered_folder, new_tab, other_pane, nothing };
    struct Case {
        SearchPopupEnter how;
        // Filter 0 shows all rows and 1 only folders. The selected number counts visible rows, so
        // filter 1 with selected 0 means the folder at index 2.
        uint8_t filter;
        size_t selected;
        Expect expect;
    } cases[] = {
        {SearchPopupEnter::reveal, 0, 1, Expect::revealed_file},
        {SearchPopupEnter::reveal, 1, 0, Expect::entered_folder},
        {SearchPopupEnter::open, 0, 7, Expect::entered_folder},  // clamped to the last row
        {SearchPopupEnter::new_tab, 0, 0, Expect::new_tab},
        {SearchPopupEnter::other_pane, 0, 0, Expect::other_pane},
        {SearchPopupEnter::reveal, 1, 0, Expect::nothing},  // every row filtered out
    };
    for (const Case& c : cases) {
        // Entering changes the pane and closes the popup, so each case needs a fresh workspace.
        PopupFixture f;
        f.show_report_hits();
        // Takes away the only folder, so filter 1 leaves nothing to enter.
        if (c.expect == Expect::nothing) f.state.search_popup.rows.pop_back();
        f.state.search_popup.filter = c.filter;
        f.state.search_popup.selected = c.selected;
        const std::string before = f.pane().location.current_location;
        enter_search_popup(f.state, c.how);
        const std::string where = f.pane().location.current_location;
        SCOPED_TRACE(static_cast<int>(c.how));
        // The popup closes whenever a row was entered and stays open when there was none.
        EXPECT_EQ(f.state.search_popup.open, c.expect == Expect::nothing);
        switch (c.expect) {
            case Expect::revealed_file:
                EXPECT_EQ(where, f.dir / "docs/");
                // Revealing a file goes to its parent folder and puts the cursor on it; the file
                // is not opened.
                ASSERT_TRUE(f.pane().select.cursor);
                EXPECT_EQ(f.pane().select.cursor->path, f.dir / "docs/report-b.txt");
                break;
            case Expect::entered_folder:
                EXPECT_EQ(where, f.dir / "report-dir/");
                break;
            case Expect::new_tab:
                EXPECT_EQ(where, before);
                // The pane stays where it was; the path is only left in the pane selection as a
                // request.
                EXPECT_EQ(f.state.pane_selection->open_in_active, f.dir / "docs/report-a.txt");
                break;
            case Expect::other_pane:
                EXPECT_EQ(where, before);
                EXPECT_EQ(f.state.pane_selection->open_in_other, f.dir / "docs/report-a.txt");
                break;
            case Expect::nothing:
                EXPECT_EQ(where, before);
                break;
        }
    }
}

TEST(SearchPopupCommands, OpenSelectedOpensTheChosenHit) {
    PopupFixture f;
    f.show_report_hits();
    f.state.search_popup.selected = 2;
    // Goes through the general Enter handling instead of calling enter_search_popup, so it also
    // proves that an open popup receives the key.
    take_enter(f.state, note_now());
    EXPECT_FALSE(f.state.search_popup.open);
    EXPECT_EQ(f.pane().location.current_location, f.dir / "report-dir/");
}

TEST(SearchPopupCommands, AWorkerThatEndsWithoutAnAnswerShowsTheFailure) {
    PopupFixture f;
    f.search.fail = true;
    open_search_popup(f.state);
    f.search.release();
    f.type("report");
    f.settle();
    EXPECT_TRUE(f.state.search_popup.rows.empty());
    // The text is fixed; the "gone" of the thrown error does not appear in it.
    EXPECT_EQ(f.state.search_popup.source_label, "failed: search thread interrupted");
    EXPECT_FALSE(f.state.search_popup.searching);
}

TEST(SearchPopupCommands, BlankQueryClearsWithoutSearching) {
    PopupFixture f;
    f.show_report_hits();
    f.type("   ");
    EXPECT_TRUE(f.state.search_popup.rows.empty());
    EXPECT_FALSE(f.state.search_popup.source_label);
    EXPECT_FALSE(f.state.search_popup.searching);
    // Still the one call from show_report_hits: blanks are caught before any search starts.
    EXPECT_EQ(f.search.call_count(), 1u);
}

TEST(SearchPopupCommands, MatchRangesIgnoreAsciiCase) {
    using R = std::vector<std::pair<size_t, size_t>>;
    // Each pair is a start and a length, so the second match begins at byte 7 and is 6 long.
    EXPECT_EQ(ascii_match_ranges("Report-REPORT.txt", "report"), (R{{0, 6}, {7, 6}}));
    // Matches do not overlap: after the one at 0 the scan goes on at 2, so the match at 1 is not
    // reported.
    EXPECT_EQ(ascii_match_ranges("aaaa", "aa"), (R{{0, 2}, {2, 2}}));
    EXPECT_EQ(ascii_match_ranges("abc", ""), R{});
}

}  // namespace
}  // namespace tovimar
