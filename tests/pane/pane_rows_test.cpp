/*
 * Takes a pane from its location to the rows it shows, and checks when a source is read again,
 * when kept entries are only reshaped, and which late answers are dropped. PaneHarness records the
 * requests, and a test answers them in the order it wants; local listings are answered at once
 * unless list_inline is off. rebuild_pane_rows is the centre: it compares keys, starts a read or a
 * shaping job where one is needed, and must run again after a listing that arrived later. An
 * answer counts only if both its generation and its task are still the pane's.
 */
#include "pane/pane_rows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "pane/pane_navigation.h"
#include "pane/rows_shaping.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDataDir;
using testing::TempDir;
using namespace std::string_literals;

// The names come in the order shown, so one comparison checks filtering, hiding and sorting
// together.
std::vector<std::string> row_names(const MidColumnPanel& pane) {
    std::vector<std::string> names;
    for (const PaneEntry& row : pane.listing.rows) names.push_back(row.name);
    return names;
}

// A pane whose jobs are recorded; local listings run inline unless told otherwise.
struct PaneHarness {
    // Declared first, so it exists before the pane is built and outlives it.
    TempDataDir data;
    bool list_inline = true;
    std::vector<LocalListingRequest> local_jobs;
    std::vector<RemoteListingRequest> remote_jobs;
    std::vector<PaneSearchRequest> search_jobs;
    std::vector<RowsShapingRequest> shaping_jobs;
    int changes = 0;
    // The pane gets this same object, so tests read the pane's status text from here.
    std::shared_ptr<PaneSelection> shared = std::make_shared<PaneSelection>();
    MidColumnPanel pane;

    // The callbacks keep a pointer to this harness, so it must not be copied or moved once built.
    // on_change is set last and counts only what happens after construction.
    PaneHarness() {
        PaneJobs jobs;
        jobs.list_local = [this](LocalListingRequest request) {
            local_jobs.push_back(request);
            // The answer is applied while the call that asked for it is still running. That is why
            // a single rebuild_pane_rows both reads the folder and shows its rows in the inline
            // tests.
            if (list_inline) apply_local_listing(pane, run_local_listing(request));
        };
        jobs.list_remote = [this](RemoteListingRequest r) { remote_jobs.push_back(r); };
        jobs.search = [this](PaneSearchRequest r) { search_jobs.push_back(r); };
        jobs.shape_rows = [this](RowsShapingRequest r) { shaping_jobs.push_back(r); };
        pane = new_mid_column_panel("mid-left", shared, std::move(jobs), {"/"});
        pane.on_change = [this] { ++changes; };
    }

    // Changes the location alone, without navigating, so the next rebuild has to notice the new
    // folder itself. The slash at the end belongs to the location's form; answers made by hand,
    // such as the one for "/big/", use the same form.
    void go(const std::string& folder) { pane.location.current_location = folder + "/"; }
};

// Holds 10 folders, 589 numbered files and zzz.txt, which makes 600 entries. It is made at the
// first call and shared by later ones, so a test must not change it.
const TempDir& folder_of_600() {
    static const auto dir = [] {
        auto d = std::make_unique<TempDir>();
        for (int i = 0; i < 10; ++i) ::mkdir((*d / ("Folder" + std::to_string(i))).c_str(), 0755);
        // Starting at 1000 gives each number four digits, so the order by name is also the order
        // by number, and zzz.txt stays last.
        for (int i = 0; i < 589; ++i) d->write("file" + std::to_string(1000 + i), "");
        d->write("zzz.txt", "");
        return d;
    }();
    return *dir;
}

TEST(PaneRowsLocal, SixHundredListedAndTheFilterFindsTheLast) {
    PaneHarness h;
    h.go(folder_of_600().path());
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.pane.listing.rows.size(), 600u);
    EXPECT_EQ(h.pane.listing.rows.front().name, "Folder0");
    // Rows 0 to 9 are the ten folders, so row 10 is the first file.
    EXPECT_TRUE(h.pane.listing.rows[9].is_dir);
    EXPECT_FALSE(h.pane.listing.rows[10].is_dir);
    EXPECT_EQ(h.pane.listing.rows.back().name, "zzz.txt");

    h.pane.select.filter_text = "zzz";
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"zzz.txt"}));
    // 600 entries less the one match. The job count below stays at 1 because the filter works on
    // the entries already read.
    EXPECT_EQ(h.pane.listing.hidden_by_filter, 599u);
    EXPECT_EQ(h.local_jobs.size(), 1u);
}

// b.txt (5 bytes), .hidden, A.md (1 byte) and the folder sub.
void fill_small_folder(const TempDir& dir) {
    dir.write("b.txt", "12345");
    dir.write(".hidden", "");
    dir.write("A.md", "1");
    ::mkdir((dir / "sub").c_str(), 0755);
}

TEST(PaneRowsLocal, OnlyNavigationOrRefreshReadsTheFolderAgain) {
    TempDir dir;
    fill_small_folder(dir);
    TempDir other;
    PaneHarness h;
    h.go(dir.path());
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.local_jobs.size(), 1u);
    const std::string first_key = h.pane.listing.rows_key;

    struct Change {
        const char* name;
        std::function<void(MidColumnPanel&)> apply;
    };
    // The changes add up: each round keeps the settings of the rounds before it, so the key is
    // compared with the one just before the change. The filter "a" stays on as well; A.md is the
    // one entry with that letter, and it leaves a row for rows.back() to look at.
    const Change changes[] = {
        {"filter text", [](MidColumnPanel& p) { p.select.filter_text = "a"; }},
        {"smart case", [](MidColumnPanel& p) { p.select.smart_case = true; }},
        {"regex", [](MidColumnPanel& p) { p.select.regex = true; }},
        {"show hidden", [](MidColumnPanel& p) { p.view.show_hidden = false; }},
        {"folders first", [](MidColumnPanel& p) { p.view.folders_first = false; }},
        {"sort mode", [](MidColumnPanel& p) { p.view.sort_mode = SortMode::size; }},
        {"ascending", [](MidColumnPanel& p) { p.view.ascending = false; }},
        {"case-sensitive sort", [](MidColumnPanel& p) { p.view.case_sensitive_sort = true; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        const std::string before = h.pane.listing.rows_key;
        c.apply(h.pane);
        // A row that is not in the folder serves as a probe: it disappears if the rows are built
        // again and stays if the rebuild returns early.
        h.pane.listing.rows = std::vector<PaneEntry>{make_pane_entry("marker", "/marker", 0, false)};
        rebuild_pane_rows(h.pane);
        EXPECT_NE(h.pane.listing.rows_key, before);
        EXPECT_NE(h.pane.listing.rows.back().name, "marker");  // rebuilt
        EXPECT_EQ(h.local_jobs.size(), 1u);
    }

    // Nothing that shapes the rows changed: they stand as they are.
    h.pane.select.find_text = "x";
    h.pane.select.cursor = PaneItemRef{dir / "b.txt", false};
    // The same probe the other way round: the find text and the cursor are not part of the rows
    // key, so it must survive.
    h.pane.listing.rows = std::vector<PaneEntry>{make_pane_entry("marker", "/marker", 0, false)};
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(h.pane.listing.rows.back().name, "marker");

    // The settings are as before, so the key alone would not lead to a read; the request for a
    // reread does.
    request_local_reread(h.pane);
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(h.local_jobs.size(), 2u);

    h.go(other.path());
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(h.local_jobs.size(), 3u);
    EXPECT_TRUE(h.pane.listing.rows.empty());
    EXPECT_NE(h.pane.listing.rows_key, first_key);
}

TEST(PaneRowsLocal, FlagsShapeTheCachedRows) {
    TempDir dir;
    fill_small_folder(dir);
    PaneHarness h;
    h.go(dir.path());
    rebuild_pane_rows(h.pane);
    // By default folders come first and hidden files are shown; the names then follow in order,
    // with the dot before the letters.
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"sub", ".hidden", "A.md", "b.txt"}));
    h.pane.view.show_hidden = false;
    h.pane.view.folders_first = false;
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"A.md", "b.txt", "sub"}));
    // .hidden is left out by show_hidden, not by the filter, so it does not count here.
    EXPECT_EQ(h.pane.listing.hidden_by_filter, 0u);
    h.pane.view.sort_mode = SortMode::size;
    h.pane.view.ascending = false;
    h.pane.select.selection = {{dir / "b.txt", false}, {dir / "A.md", true}};
    rebuild_pane_rows(h.pane);
    // Largest first gives b.txt with 5 bytes, then A.md with 1, and sub last.
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"b.txt", "A.md", "sub"}));
    // A selected item matches a row only if path and folder flag both agree, which gives 5 bytes
    // and not 5 + 1 = 6.
    EXPECT_EQ(h.pane.listing.selected_bytes, 5u);  // A.md is no folder: not that item
    EXPECT_EQ(h.local_jobs.size(), 1u);
}

TEST(PaneRowsLocal, ScrollToTopOnlyWhenTheSourceKeyChanges) {
    TempDir a, b;
    PaneHarness h;
    h.go(a.path());
    rebuild_pane_rows(h.pane);
    // The flag is cleared by hand while it is read; otherwise the check after the filter change
    // would still see the value set by the first rebuild.
    EXPECT_TRUE(std::exchange(h.pane.listing.scroll_to_top, false));
    h.pane.select.filter_text = "x";
    rebuild_pane_rows(h.pane);
    EXPECT_FALSE(h.pane.listing.scroll_to_top);
    h.go(b.path());
    rebuild_pane_rows(h.pane);
    EXPECT_TRUE(h.pane.listing.scroll_to_top);
}

TEST(PaneRowsLocal, LateListingsAreDropped) {
    TempDir a, b;
    a.write("in-a", "");
    b.write("in-b", "");
    PaneHarness h;
    // Listings now wait in local_jobs, so that b can be requested before a is answered.
    h.list_inline = false;
    h.go(a.path());
    rebuild_pane_rows(h.pane);
    h.go(b.path());
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.local_jobs.size(), 2u);
    EXPECT_FALSE(apply_local_listing(h.pane, run_local_listing(h.local_jobs[0])));
    // A dropped listing does not raise on_change; the accepted one raises it once, and the rebuild
    // after it shows the rows.
    EXPECT_EQ(h.changes, 0);
    EXPECT_TRUE(apply_local_listing(h.pane, run_local_listing(h.local_jobs[1])));
    EXPECT_EQ(h.changes, 1);
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"in-b"}));

    // A refresh shows the last listing until the new one arrives; a dropped task's result is
    // never applied even with the current generation.
    request_local_reread(h.pane);
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"in-b"}));
    ASSERT_EQ(h.local_jobs.size(), 3u);
    LocalListing late = run_local_listing(h.local_jobs[2]);
    h.pane.listing.local.task.reset();
    EXPECT_FALSE(apply_local_listing(h.pane, std::move(late)));
}

// Past 50,000 entries the filter and sort run as a job; the rows keep their order until its answer,
// and an answer for settings the pane has left is dropped.
TEST(PaneRowsLocal, LargeListingsAreShapedByAJob) {
    PaneHarness h;
    h.list_inline = false;
    h.go("/big");
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.local_jobs.size(), 1u);
    // Stands in for the disk with the identity of the given request. Counting from 1,000,000 gives
    // names of equal length, so name order is number order; the sizes run from 0 to 999 and
    // repeat.
    const auto big_listing = [&](const LocalListingRequest& request, size_t count) {
        LocalListing listing{h.pane.id, "/big/", request.generation, request.task};
        for (size_t i = 0; i < count; ++i) {
            const std::string name = "f" + std::to_string(1'000'000 + i);
            listing.entries.push_back(make_pane_entry(name, "/big/" + name, i % 1000, false));
        }
        return listing;
    };
    // One entry past the threshold, so the rebuild must hand the work to a job.
    ASSERT_TRUE(apply_local_listing(h.pane, big_listing(h.local_jobs[0], kShapeOffThreadRows + 1)));
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.shaping_jobs.size(), 1u);
    // This is the first listing, so there are no older rows to show until the job answers.
    EXPECT_TRUE(h.pane.listing.rows.empty());
    rebuild_pane_rows(h.pane);  // the job for these settings runs: no second one
    ASSERT_EQ(h.shaping_jobs.size(), 1u);
    ASSERT_TRUE(apply_shaped_rows(h.pane, run_rows_shaping(h.shaping_jobs[0])));
    ASSERT_EQ(h.pane.listing.rows.size(), kShapeOffThreadRows + 1);
    EXPECT_EQ(h.pane.listing.rows.front().name, "f1000000");

    // Each rebuild below starts a job for the settings of that moment: job 1 sorts by size without
    // a filter, job 2 has the filter too. Job 1 is outdated as soon as job 2 starts, although it
    // has not been answered.
    h.pane.view.sort_mode = SortMode::size;
    h.pane.view.ascending = false;
    rebuild_pane_rows(h.pane);
    h.pane.select.filter_text = "f100000";
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.shaping_jobs.size(), 3u);
    EXPECT_EQ(h.pane.listing.rows.front().name, "f1000000");  // the old order meanwhile
    EXPECT_FALSE(apply_shaped_rows(h.pane, run_rows_shaping(h.shaping_jobs[1])));
    ASSERT_TRUE(apply_shaped_rows(h.pane, run_rows_shaping(h.shaping_jobs[2])));
    // The filter matches f1000000 to f1000009, whose sizes are 0 to 9, so the largest-first order
    // runs backwards through the names.
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"f1000009", "f1000008", "f1000007",
                                                           "f1000006", "f1000005", "f1000004",
                                                           "f1000003", "f1000002", "f1000001",
                                                           "f1000000"}));
    EXPECT_EQ(h.pane.listing.hidden_by_filter, kShapeOffThreadRows + 1 - 10);
    // The rows already fit the settings, so no further job starts.
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(h.shaping_jobs.size(), 3u);

    // A listing that arrives while a job shapes the one before: that job's rows are never shown.
    request_local_reread(h.pane);
    // This rebuild starts two jobs: a new read of the folder, and a shaping of the entries the
    // pane still holds.
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.local_jobs.size(), 2u);
    ASSERT_EQ(h.shaping_jobs.size(), 4u);
    ASSERT_TRUE(apply_local_listing(h.pane, big_listing(h.local_jobs[1], kShapeOffThreadRows + 5)));
    // The settings have not changed since job 3 started, so comparing them would not reveal that
    // its rows are old; the newer listing has to make it invalid.
    EXPECT_FALSE(apply_shaped_rows(h.pane, run_rows_shaping(h.shaping_jobs[3])));
    rebuild_pane_rows(h.pane);
    ASSERT_EQ(h.shaping_jobs.size(), 5u);
    ASSERT_TRUE(apply_shaped_rows(h.pane, run_rows_shaping(h.shaping_jobs[4])));
    // Five entries past the threshold less the ten matches: the count comes from the second
    // listing, not from the first with its one extra entry.
    EXPECT_EQ(h.pane.listing.hidden_by_filter, kShapeOffThreadRows + 5 - 10);
}

TEST(PaneRowsLocal, BackAtTheCachedFolderDropsTheReadOfTheOtherOne) {
    TempDir a, b;
    a.write("in-a", "");
    PaneHarness h;
    h.go(a.path());
    rebuild_pane_rows(h.pane);
    // From here on no read is answered by itself. in-a can therefore appear below only from the
    // entries kept since the first visit.
    h.list_inline = false;
    h.go(b.path());
    rebuild_pane_rows(h.pane);
    h.go(a.path());
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"in-a"}));
    EXPECT_FALSE(apply_local_listing(h.pane, run_local_listing(h.local_jobs.back())));
}

TEST(PaneRowsLocal, AnUnreadableFolderShowsWhyAndNeverLooksEmpty) {
    TempDir dir;
    dir.write("file", "");
    dir.write("shown/a.txt", "");
    // "file" exists but is a regular file, and "gone" is not created at all, so the two reads fail
    // for different reasons.
    const std::pair<std::string, std::string> cases[] = {
        {"file", "Cannot read local directory: Not a directory"},
        {"gone", "This folder no longer exists"},
    };
    for (const auto& [name, text] : cases) {
        PaneHarness h;
        h.go(dir / name);
        rebuild_pane_rows(h.pane);
        EXPECT_TRUE(h.pane.listing.rows.empty());
        EXPECT_EQ(h.pane.listing.listing_notice, text);
        // The reason is kept in the pane as a notice and also sent to the shared status.
        EXPECT_EQ(h.shared->status_text, text);

        h.go(dir / "shown");  // a readable folder clears the notice
        rebuild_pane_rows(h.pane);
        EXPECT_EQ(row_names(h.pane), std::vector<std::string>{"a.txt"});
        EXPECT_EQ(h.pane.listing.listing_notice, std::nullopt);
    }
}

TEST(PaneRowsLocal, ThreadedListingArrivesThroughTheChannel) {
    TempDir dir;
    dir.write("one", "");
    auto results = std::make_shared<Channel<LocalListing>>();
    PaneHarness h;
    // Replaces the recording callback, so local_jobs stays empty here. The channel is held by a
    // shared pointer, which the thread's side can keep for as long as it needs.
    h.pane.jobs.list_local = [&](LocalListingRequest r) {
        start_local_listing_thread(std::move(r), results);
    };
    h.go(dir.path());
    rebuild_pane_rows(h.pane);
    // Waits for the worker's listing; the pane itself is changed only on this thread, by the apply
    // call below.
    std::optional<LocalListing> listing = results->recv();
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->pane_id, "mid-left");
    EXPECT_TRUE(apply_local_listing(h.pane, std::move(*listing)));
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"one"}));
}

TEST(PaneRowsKeys, SourceAndRowsKeyForms) {
    PaneHarness h;
    h.pane.location.current_location = "/tmp/x/";
    EXPECT_EQ(pane_source_key(h.pane), "/tmp/x/");
    // The key has zero bytes between its parts, so the expected text needs the s suffix; a plain C
    // string would end at the first of them. The literal is split before the digits because \0
    // followed by 0 or 1 would be read as one longer octal escape.
    EXPECT_EQ(pane_rows_key(h.pane),
              "/tmp/x/\0\0"
              "0\0"
              "0\0"
              "1\0"
              "1\0"
              "0\0"
              "1\0"
              "0"s);
    h.pane.select.filter_text = "ab";
    h.pane.select.smart_case = true;
    h.pane.view.sort_mode = SortMode::random;
    h.pane.view.ascending = false;
    // Of the seven values after the filter text, smart case turns the first to 1, random sorting
    // turns the fifth to 6, and descending order turns the sixth to 0.
    EXPECT_EQ(pane_rows_key(h.pane),
              "/tmp/x/\0ab\0"
              "1\0"
              "0\0"
              "1\0"
              "1\0"
              "6\0"
              "0\0"
              "0"s);

    // The source now decides the key, although current_location still says /tmp/x/. Remote and
    // search keys carry their generation, so a new job counts as a new source; the archive key has
    // none.
    h.pane.location.source = RemoteFolderSource{{.host = "h", .remote_path = "/srv", .port = 22}};
    h.pane.work.remote_listing_generation = 3;
    EXPECT_EQ(pane_source_key(h.pane), "sftp:h:22:/srv\0gen3"s);
    h.pane.location.source = ArchiveFolderSource{"/a.zip", "in/x"};
    EXPECT_EQ(pane_source_key(h.pane), "archive:/a.zip!in/x");
    h.pane.location.source = SearchResultsSource{"q", std::nullopt};
    h.pane.work.search_generation = 2;
    // A search without a scope is written as "-", while a scope follows the word directly, as in
    // "scope/home".
    EXPECT_EQ(pane_source_key(h.pane), "search:q\0scope-\0gen2"s);
    h.pane.location.source = SearchResultsSource{"q", "/home"};
    EXPECT_EQ(pane_source_key(h.pane), "search:q\0scope/home\0gen2"s);
}

TEST(PaneRowsRemote, ListingJobsGenerationsAndRows) {
    PaneHarness h;
    h.pane.location.source = RemoteFolderSource{{.host = "h", .remote_path = "/srv"}};
    h.pane.listing.listing_notice = "old error";
    start_remote_listing(h.pane);
    // A second start before any answer outdates the first job, though both ask for the same
    // folder.
    start_remote_listing(h.pane);
    ASSERT_EQ(h.remote_jobs.size(), 2u);
    EXPECT_EQ(h.remote_jobs[1].target.remote_path, "/srv");
    EXPECT_TRUE(h.pane.work.remote_loading);
    EXPECT_FALSE(h.pane.listing.listing_notice);
    EXPECT_EQ(h.shared->status_text, "loading remote directory...");
    EXPECT_FALSE(
        accepts_remote_listing(h.pane, h.remote_jobs[0].generation, h.remote_jobs[0].task));
    EXPECT_TRUE(accepts_remote_listing(h.pane, h.remote_jobs[1].generation, h.remote_jobs[1].task));
    h.pane.work.remote_listing_task.reset();  // the pane let go of the job
    EXPECT_FALSE(
        accepts_remote_listing(h.pane, h.remote_jobs[1].generation, h.remote_jobs[1].task));

    // The rows are put in place directly, as if a listing had been accepted, to test the rebuild
    // alone.
    h.pane.listing.remote_rows = {{"z", "/srv/z", "", "", 3, false},
                                  {".dot", "/srv/.dot", "", "", 1, false},
                                  {"dir", "/srv/dir", "", "", 0, true}};
    h.pane.view.view_mode = PaneViewMode::file_tree;
    h.pane.view.show_hidden = false;
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"dir", "z"}));
    EXPECT_EQ(h.pane.listing.rows[1].path(), "/srv/z");
    EXPECT_FALSE(h.pane.listing.rows[1].modified);
    // The rebuild turns the tree view back to details for a remote folder.
    EXPECT_EQ(h.pane.view.view_mode, PaneViewMode::details);
    EXPECT_TRUE(h.local_jobs.empty());
}

TEST(PaneRowsSearch, EmptyQueryAndJobs) {
    PaneHarness h;
    // A query of blanks counts as empty: no job starts, and the old hits go.
    h.pane.location.source = SearchResultsSource{"  ", std::nullopt};
    h.pane.listing.search_hits = {{"/a/b", false, 1}};
    h.pane.listing.rows_key = "old";
    run_pane_search(h.pane);
    EXPECT_TRUE(h.search_jobs.empty());
    EXPECT_TRUE(h.pane.listing.search_hits.empty());
    // With the key emptied, the next rebuild cannot take the old rows for current ones.
    EXPECT_TRUE(h.pane.listing.rows_key.empty());
    EXPECT_EQ(h.shared->status_text, "type to search");

    h.pane.location.source = SearchResultsSource{"notes", "/home"};
    run_pane_search(h.pane);
    run_pane_search(h.pane);
    ASSERT_EQ(h.search_jobs.size(), 2u);
    EXPECT_EQ(h.search_jobs[0].query, "notes");
    EXPECT_EQ(h.search_jobs[0].scope, "/home");
    EXPECT_TRUE(h.pane.work.searching);
    EXPECT_EQ(h.shared->status_text, "searching index...");
    EXPECT_FALSE(accepts_search_result(h.pane, h.search_jobs[0].generation, h.search_jobs[0].task));
    EXPECT_TRUE(accepts_search_result(h.pane, h.search_jobs[1].generation, h.search_jobs[1].task));

    h.pane.listing.search_hits = {{"/home/b.txt", false, 1}, {"/", true, 0}, {"/x/A", true, 0}};
    h.pane.view.sort_mode = SortMode::modified;
    rebuild_pane_rows(h.pane);
    // These hits carry no time, so sorting by modification time leaves folders first and then
    // names. The root has no last path part and is shown as "/".
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"/", "A", "b.txt"}));
}

TEST(PaneRowsArchive, OpenSwitchesWhenTheRowsArriveOrOnlyReports) {
    PaneHarness h;
    std::vector<std::string> recorded;
    // Called with the place the pane moves to; the test keeps these in order to see when an
    // opening counts as a step.
    const RecordHistory record = [&](MidColumnPanel&, const std::string& to) {
        recorded.push_back(to);
    };
    std::vector<ArchiveListingRequest> jobs;
    h.pane.jobs.list_archive = [&](ArchiveListingRequest r) { jobs.push_back(std::move(r)); };
    // Answers the given job with its own identity. The file is listed before the folder so that
    // the rebuild has something to sort.
    const auto answer = [&](size_t job) {
        const ArchiveListingRequest& r = jobs[job];
        ArchiveListing listing{r.pane_id, r.archive, r.inner, r.generation, r.task};
        if (r.archive == "/bad.zip") {
            listing.rows = Error{"not a zip"};
        } else {
            listing.rows = std::vector<ArchiveListingRow>{{"b.txt", r.inner + "/b.txt", 2, false},
                                                          {"sub", r.inner + "/sub", 0, true}};
        }
        return apply_archive_listing(h.pane, std::move(listing));
    };
    h.pane.select.selection = {{"/tmp/x", false}};
    h.pane.location.current_location = "/tmp/";
    open_archive_in_pane(h.pane, "/bad.zip", "", record);
    // A failed listing is still accepted, as the answer to the current job. It sets the status but
    // leaves the location and the history alone.
    EXPECT_TRUE(answer(0));
    EXPECT_EQ(h.shared->status_text, "failed to open archive: not a zip");
    EXPECT_EQ(h.pane.location.current_location, "/tmp/");
    EXPECT_TRUE(recorded.empty());

    // Only the newest open counts; until its rows arrive the pane stays where it was.
    open_archive_in_pane(h.pane, "/old.zip", "", record);
    open_archive_in_pane(h.pane, "/a.zip", "docs", record);
    EXPECT_EQ(h.pane.location.current_location, "/tmp/");
    EXPECT_FALSE(answer(1));
    EXPECT_TRUE(answer(2));
    // The step is recorded when the rows are accepted: had opening alone recorded it, /old.zip
    // would be in this list too.
    EXPECT_EQ(recorded, (std::vector<std::string>{"archive:///a.zip!/docs"}));
    EXPECT_EQ(h.pane.location.current_location, "archive:///a.zip!/docs");
    EXPECT_EQ(h.pane.location.root_label, "zip");
    // The selected path belonged to the folder the pane has left.
    EXPECT_TRUE(h.pane.select.selection.empty());
    rebuild_pane_rows(h.pane);
    EXPECT_EQ(row_names(h.pane), (std::vector<std::string>{"sub", "b.txt"}));
    // Paths of archive rows are relative to the archive and do not contain its name.
    EXPECT_EQ(h.pane.listing.rows[1].path(), "docs/b.txt");
    EXPECT_TRUE(h.local_jobs.empty());

    // A refresh keeps the cursor and replaces the rows; leaving drops a pending listing.
    h.pane.select.cursor = PaneItemRef{"docs/b.txt", false};
    start_archive_refresh(h.pane);
    EXPECT_TRUE(answer(3));
    EXPECT_EQ(h.pane.select.cursor, (PaneItemRef{"docs/b.txt", false}));
    open_archive_in_pane(h.pane, "/a.zip", "", record);
    reset_source_to_local(h.pane);
    // Job 4 was the newest, so it is the return to local that makes its answer invalid.
    EXPECT_FALSE(answer(4));
}

TEST(PaneRowsSelection, ShownSelectedPathsOrTheFallback) {
    TempDir dir;
    dir.write("a", "");
    dir.write("b/x", "");
    dir.write("c", "");
    PaneHarness h;
    h.go(dir.path());
    EXPECT_EQ(selected_paths_or(h.pane, "/f"), (std::vector<std::string>{"/f"}));
    // The expected order below is a, b, c; row order would put the folder b first.
    h.pane.select.selection = {{dir / "a", false}, {dir / "b", true}, {dir / "c", false}};
    EXPECT_EQ(selected_paths_or(h.pane, "/f"),
              (std::vector<std::string>{dir / "a", dir / "b", dir / "c"}));
    h.pane.select.filter_text = "c";  // "a" and "b" are hidden now
    EXPECT_EQ(selected_paths_or(h.pane, "/f"), (std::vector<std::string>{dir / "c"}));
    // A selection that is hidden entirely gives the fallback, just as an empty one does.
    h.pane.select.filter_text = "zz";
    EXPECT_EQ(selected_paths_or(h.pane, "/f"), (std::vector<std::string>{"/f"}));
}

TEST(PaneRowsIcons, PrefetchAsksForTheFirstRowsWithinTheBudget) {
    std::vector<PaneEntry> rows;
    // Only row 3 is a folder, so its slash in the record shows that the flag reaches the lookup.
    for (int i = 0; i < 100; ++i) {
        rows.push_back(
            make_pane_entry("f" + std::to_string(i), "/d/f" + std::to_string(i), 0, i == 3));
    }
    std::vector<std::string> asked;
    ShellIconService icons{nullptr, [&](const std::string& path, bool is_dir, uint32_t size) {
                               asked.push_back(path + (is_dir ? "/" : ""));
                               EXPECT_EQ(size, 16u);
                               return std::shared_ptr<const IconImage>();
                           }};
    prefetch_row_icons(rows, icons);  // the real clock: nothing here takes 40 ms
    // 80 of the 100 rows are asked for, f0 to f79, even though time is left.
    ASSERT_EQ(asked.size(), 80u);
    EXPECT_EQ(asked[3], "/d/f3/");
    EXPECT_EQ(asked.back(), "/d/f79");

    // A clock that moves 15 ms per reading: rows stop once more than 40 ms have passed.
    asked.clear();
    PaneClock::time_point t{};
    // The first reading, 15, is the start. Before f0 the clock says 30, so 15 ms have passed;
    // before f1 it is 30 ms; before f2 it is 45 ms, which is over 40, and the loop stops.
    prefetch_row_icons(rows, icons, [&] { return t += std::chrono::milliseconds(15); });
    EXPECT_EQ(asked, (std::vector<std::string>{"/d/f0", "/d/f1"}));
}

}  // namespace
}  // namespace tovimar
