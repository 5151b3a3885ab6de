/*
 * Checks the texts and flags of the status bar, which are computed from one pane, its selected
 * byte count and the background tasks. The caller passes the selected bytes in, here from a
 * SelectedBytesMemo that remembers its last sum. Some texts depend on the global language column,
 * so tests that compare words set it first. running_summary and running_task_percent are also
 * tested directly, without a pane.
 */
#include "view/model/status_bar_model.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/text_format.h"
#include "data/translation.h"

namespace tovimar {
namespace {

BackgroundTask task(std::string title, uint64_t done, uint64_t total,
                    TaskState state = TaskState::Running) {
    BackgroundTask t;
    t.title = std::move(title);
    t.done = done;
    t.total = total;
    t.state = state;
    return t;
}

// Selects the first rows, as many as selected says, so that number must not exceed the row count.
// The selection is filled before the rows are moved into the listing, because their contents can't
// be relied on afterwards.
MidColumnPanel pane_with(std::vector<PaneEntry> rows, size_t selected) {
    MidColumnPanel pane;
    pane.location.current_location = "/data/";
    for (size_t i = 0; i < selected; ++i) {
        pane.select.selection.push_back({rows[i].path(), rows[i].is_dir});
    }
    pane.listing.rows = ShownRows(std::move(rows));
    return pane;
}

PaneEntry file(const char* name, uint64_t size) {
    PaneEntry e;
    e.name = name;
    // The path lies in /data/, the folder that pane_with sets as the pane's location.
    e.set_path(std::string("/data/") + name);
    e.size = size;
    return e;
}

TEST(StatusBarModel, ItemsAndSelectionGroups) {
    set_language_column(0);
    const MidColumnPanel empty = pane_with({}, 0);
    StatusBarModel model = status_bar_model(&empty, 0, {}, false, false);
    EXPECT_EQ(model.items, "0");
    EXPECT_FALSE(model.selection);
    EXPECT_EQ(model.folder, "0 B");
    EXPECT_FALSE(model.folder_computing);

    // a and b are selected: 1024 + 2048 = 3072 bytes, shown as 3.0 KB. The 9 bytes of c stay out.
    MidColumnPanel two = pane_with({file("a", 1024), file("b", 2048), file("c", 9)}, 2);
    EXPECT_EQ(selected_rows_bytes(two), 3072u);
    SelectedBytesMemo memo;
    model = status_bar_model(&two, memo(two), {}, false, false);
    EXPECT_EQ(model.items, "3");
    ASSERT_TRUE(model.selection);
    EXPECT_EQ(model.selection->count, "2");
    EXPECT_EQ(model.selection->size, "3.0 KB");

    // A new selection is summed again; the same one is not.
    two.select.selection.pop_back();
    EXPECT_EQ(memo(two), 1024u);
    // Comparing the selection alone would return the stale 1024 here, so the memo also has to
    // notice that the rows were replaced.
    two.listing.rows = ShownRows(std::vector<PaneEntry>{file("a", 5)});  // same selection, new rows
    EXPECT_EQ(memo(two), 5u);
    // In tree mode the sizes come from the tree's rows, not from the listing, which still says 5
    // for a; x is not selected and adds nothing.
    two.view.view_mode = PaneViewMode::file_tree;
    two.tree.rows = {PaneTreeRow{file("a", 7), 0}, PaneTreeRow{file("x", 1), 1}};
    EXPECT_EQ(memo(two), 7u);

    // Without a pane the bar reads like that of an empty folder.
    model = status_bar_model(nullptr, 0, {}, false, false);
    EXPECT_EQ(model.items, "0");
    EXPECT_EQ(model.folder, "0 B");
}

TEST(StatusBarModel, TheItemsWordFollowsTheCountInEachLanguage) {
    struct Case {
        std::string_view code;
        size_t rows;
        std::string_view word;
    };
    // Zero takes the plural in English but the singular in French, so a plain test for a count of
    // one can't serve both languages.
    for (const Case& k : {Case{"en", 0, "items"}, Case{"en", 1, "item"}, Case{"en", 2, "items"},
                          Case{"de", 1, "Element"}, Case{"de", 2, "Elemente"},
                          Case{"fr", 0, "\u00e9l\u00e9ment"}, Case{"fr", 1, "\u00e9l\u00e9ment"},
                          Case{"fr", 3, "\u00e9l\u00e9ments"},
                          Case{"ja", 1, "\u500b\u306e\u9805\u76ee"},
                          Case{"ko", 4, "\uac1c \ud56d\ubaa9"}}) {
        set_language_column(language_index(k.code));
        std::vector<PaneEntry> rows;
        // The rows may all be the same file, since only their number matters here.
        for (size_t i = 0; i < k.rows; ++i) rows.push_back(file("f", 1));
        const MidColumnPanel pane = pane_with(std::move(rows), 0);
        EXPECT_EQ(status_bar_model(&pane, 0, {}, false, false).items_word, k.word)
            << k.code << " " << k.rows;
    }
    // Restores the global language for later tests.
    set_language_column(0);
}

TEST(StatusBarModel, ComputingOnlyForAWalkOfThePanesOwnFolderStillAtZero) {
    set_language_column(0);
    struct Case {
        const char* walked;
        uint64_t bytes;
        bool running;
        bool computing;
    };
    // Three conditions must hold together: the walk covers this pane's folder, it is still
    // running, and it has found no bytes yet. When one of them fails, the byte count is shown,
    // even if it is 0.
    for (const Case& c : {Case{"/data/", 0, true, true}, Case{"/data/", 4096, true, false},
                          Case{"/other/", 0, true, false}, Case{"/data/", 0, false, false}}) {
        MidColumnPanel pane = pane_with({}, 0);
        pane.work.folder_size_path = c.walked;
        pane.work.folder_bytes = c.bytes;
        // A token being present is what marks the walk as running.
        if (c.running) pane.work.folder_size_task = std::make_shared<TaskToken>();
        const StatusBarModel model = status_bar_model(&pane, 0, {}, false, false);
        EXPECT_EQ(model.folder_computing, c.computing) << c.walked << " " << c.bytes;
        EXPECT_EQ(model.folder, c.computing ? "computing" : format_size(c.bytes));
    }
}

TEST(StatusBarModel, BadgesShareOneSeparator) {
    MidColumnPanel pane = pane_with({}, 0);
    // The first element names std::pair so that the list's type can be deduced; the plain braces
    // after it rely on that.
    for (const auto& [visual, elevated] :
         {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
        pane.select.visual_mode = visual;
        const StatusBarModel model = status_bar_model(&pane, 0, {}, elevated, false);
        EXPECT_EQ(model.visual, visual);
        EXPECT_EQ(model.elevated, elevated);
        // One badge or both need the separator; with none it is left out.
        EXPECT_EQ(model.badge_separator(), visual || elevated);
    }
    EXPECT_TRUE(status_bar_model(&pane, 0, {}, false, true).home_slot);
    EXPECT_FALSE(status_bar_model(&pane, 0, {}, false, false).home_slot);
}

TEST(StatusBarModel, FirstRunningTaskWithItsPercentAndTheCount) {
    // The finished task is skipped both for the text and for the count: copy 4 items is the first
    // running one, at 3 * 100 / 4 = 75, and two are running.
    const std::vector<BackgroundTask> tasks{task("old", 1, 1, TaskState::Done),
                                            task("copy 4 items", 3, 4),
                                            task("move", 0, 10)};
    EXPECT_EQ(running_summary(tasks), (RunningSummary{"copy 4 items 75%", 2}));
    EXPECT_FALSE(running_summary({task("x", 1, 1, TaskState::Failed)}));
    EXPECT_FALSE(running_summary({}));
}

TEST(StatusBarModel, PercentIsCappedAndSaturates) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    struct Case {
        uint64_t done, total, percent;
    };
    // kMax / 100 is the largest done that can be multiplied by 100 without overflow; the product
    // stays just below kMax, so the division gives 0. One more would wrap around, and the answer
    // is then 100. With a total of 0, some work done counts as 100 and none as 0.
    for (const Case& c : {Case{3, 4, 75}, Case{0, 4, 0}, Case{9, 4, 100}, Case{1, 0, 100},
                          Case{0, 0, 0}, Case{kMax / 100 + 1, kMax, 100}, Case{kMax, kMax, 100},
                          Case{kMax / 100, kMax, 0}}) {
        EXPECT_EQ(running_task_percent(c.done, c.total), c.percent) << c.done << "/" << c.total;
    }
}

}  // namespace
}  // namespace tovimar
