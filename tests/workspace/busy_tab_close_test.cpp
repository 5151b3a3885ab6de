/*
 * Checks that closing a tab or quitting while a background task runs first puts a question, and
 * what each answer does. A request either acts at once or fills the single pending_confirm slot,
 * and answer_pending_confirm later acts on the kind text stored there. The tests change tabs,
 * tasks or settings between the two calls, since the answer has to fit the state at that moment
 * and not the one when the question was put.
 */
#include "workspace/busy_tab_close.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "workspace/confirm_answer.h"
#include "workspace_test_support.h"

namespace tovimar {
namespace {

using testing::WorkspaceFixture;

// Starts with tab1 to tab3 and one running task, the condition under which a request has to ask.
struct BusyFixture : WorkspaceFixture {
    BusyFixture() {
        open_tabs(3);
        task = state.activity.begin_task("Copy", "copy 3 items", 3);
    }
    // Requests take the tab's id, because an index changes when another tab closes.
    uint64_t id_of(size_t index) { return shell().tabs[index].id; }
    uint64_t task = 0;
};

TEST(BusyTabClose, ARunningTaskAsksFirstAndYesCloses) {
    BusyFixture f;
    serve_tab_close_request(f.state, f.id_of(1));
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->title, "Close tab");
    EXPECT_EQ(f.state.pending_confirm->message,
              "A background task is still running. Close this tab anyway?");
    // The id travels inside the kind text, which is how the answer finds the tab again.
    EXPECT_EQ(f.state.pending_confirm->kind, "close_tab_busy:" + std::to_string(f.id_of(1)));
    EXPECT_EQ(f.shell().tabs.size(), 3u);
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab3"}));
    // Closing through the answer must also raise the change flags, not just remove the tab.
    EXPECT_TRUE(f.state.center_change.tabs);
    EXPECT_TRUE(f.state.center_change.center_save);
}

TEST(BusyTabClose, NoKeepsTheTab) {
    BusyFixture f;
    serve_tab_close_request(f.state, f.id_of(1));
    answer_pending_confirm(f.state, false, f.now);
    EXPECT_EQ(f.shell().tabs.size(), 3u);
}

TEST(BusyTabClose, ClosingAnotherTabFirstStillClosesTheAskedOne) {
    BusyFixture f;
    serve_tab_close_request(f.state, f.id_of(2));  // tab3
    f.shell().close_workspace_tab(0);              // positions shift under the question
    // After tab1 is gone tab3 has moved from index 2 to 1, so a remembered index would point past
    // the end. The id still finds it and leaves tab2.
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab2"}));
}

TEST(BusyTabClose, ATabGoneByYesClosesNothing) {
    BusyFixture f;
    serve_tab_close_request(f.state, f.id_of(1));
    f.shell().close_workspace_tab(1);
    // The id no longer matches a tab, so the answer reports that and does not close the neighbour
    // that moved into index 1.
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab3"}));
    EXPECT_EQ(status_message(f.state), "item no longer exists");
}

TEST(BusyTabClose, TheLastTabIsNeverClosed) {
    BusyFixture f;
    serve_tab_close_request(f.state, f.id_of(0));
    // Two tabs existed beside tab1 when the question was put. They close before the answer, so the
    // rule about the last tab has to be checked when answering.
    f.shell().close_workspace_tab(2);
    f.shell().close_workspace_tab(1);
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1"}));
}

TEST(BusyTabClose, WithoutARunningTaskOrTheSettingItClosesAtOnce) {
    BusyFixture f;
    // With the setting off the tab closes without a question although the task still runs.
    f.state.current_settings.confirm_close_busy = false;
    serve_tab_close_request(f.state, f.id_of(1));
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1", "tab3"}));

    f.state.current_settings.confirm_close_busy = true;
    f.state.activity.finish_task(f.task, f.state.notes, {}, f.now);
    EXPECT_FALSE(any_task_running(f.state.activity));
    // Index 1 now holds tab3, because tab2 was closed in the first half.
    serve_tab_close_request(f.state, f.id_of(1));
    EXPECT_FALSE(f.state.pending_confirm);
    EXPECT_EQ(f.labels(), (std::vector<std::string>{"tab1"}));
}

TEST(BusyTabClose, AMalformedKeyClosesNothing) {
    BusyFixture f;
    // The id must be a whole number to its end: "2x" would pass a parser that stops at the first
    // letter and could close a tab.
    for (const char* kind : {"close_tab_busy:", "close_tab_busy:x", "close_tab_busy:2x"}) {
        f.state.pending_confirm = PendingConfirm{"t", "m", kind};
        answer_pending_confirm(f.state, true, f.now);
        EXPECT_EQ(f.shell().tabs.size(), 3u) << kind;
        EXPECT_EQ(status_message(f.state), "item no longer exists") << kind;
    }
}

TEST(BusyQuit, ARunningTaskAsksNoKeepsItAndYesCancelsItThenQuits) {
    BusyFixture f;
    // False means the window must stay open for now; the question has been put instead.
    EXPECT_FALSE(serve_quit_request(f.state));
    ASSERT_TRUE(f.state.pending_confirm);
    EXPECT_EQ(f.state.pending_confirm->title, "Quit");
    EXPECT_EQ(f.state.pending_confirm->message,
              "A background task is still running. Cancel it and quit?");
    answer_pending_confirm(f.state, false, f.now);
    EXPECT_TRUE(any_task_running(f.state.activity));
    EXPECT_FALSE(f.state.quit_requested);

    EXPECT_FALSE(serve_quit_request(f.state));
    // Yes cancels the task through its shared flag and ends it at once. The task record can still
    // be found afterwards, which lets the flag be read.
    answer_pending_confirm(f.state, true, f.now);
    EXPECT_FALSE(any_task_running(f.state.activity));
    EXPECT_TRUE(f.state.activity.find(f.task)->cancel->load());
    // The flag is cleared while being read, so the true below comes from no task running and not
    // from a leftover request.
    EXPECT_TRUE(std::exchange(f.state.quit_requested, false));
    EXPECT_TRUE(serve_quit_request(f.state)) << "the close that follows needs no second question";
}

TEST(BusyQuit, WithoutARunningTaskItQuitsAtOnce) {
    BusyFixture f;
    f.state.activity.finish_task(f.task, f.state.notes, {}, f.now);
    EXPECT_TRUE(serve_quit_request(f.state));
    // The second argument tells whether the window is shown; without a running task it makes no
    // difference.
    EXPECT_TRUE(serve_quit_request(f.state, false));
    EXPECT_FALSE(f.state.pending_confirm);
}

// When nobody is asked, the task is either left to finish or cancelled, and the window closes
// only once it ended: never while it writes.
TEST(BusyQuit, WhenNoQuestionCanBePutTheTaskEndsBeforeTheWindowCloses) {
    struct Case {
        const char* name;
        bool confirm_setting;
        bool window_shown;
        bool other_question;
        bool cancelled;
    } cases[] = {
        {"setting off: cancels", false, true, false, true},
        {"window hidden: waits", true, false, false, false},
        {"another question open: waits", true, true, true, false},
    };
    for (const Case& c : cases) {
        BusyFixture f;
        f.state.current_settings.confirm_close_busy = c.confirm_setting;
        // The slot holds one question, so one that is already open must not be overwritten by the
        // quit question.
        const std::optional<PendingConfirm> other =
            c.other_question ? std::optional(PendingConfirm{"Delete", "Sure?", "other"})
                             : std::nullopt;
        f.state.pending_confirm = other;
        EXPECT_FALSE(serve_quit_request(f.state, c.window_shown)) << c.name;
        EXPECT_EQ(f.state.pending_confirm, other) << c.name << ": no question of its own";
        EXPECT_EQ(f.state.activity.find(f.task)->cancel->load(), c.cancelled) << c.name;
        EXPECT_EQ(any_task_running(f.state.activity), !c.cancelled) << c.name;
        // Asked again meanwhile: no second question; a cancelled task has already ended.
        EXPECT_EQ(serve_quit_request(f.state, c.window_shown), c.cancelled) << c.name;
        // The request is raised only when no task runs. In the waiting cases this first call does
        // nothing, and the second, after the task finished, sets it.
        quit_when_tasks_ended(f.state);
        if (!c.cancelled) {
            EXPECT_FALSE(f.state.quit_requested) << c.name << ": closed while the task runs";
            f.state.activity.finish_task(f.task, f.state.notes, {}, f.now);
            quit_when_tasks_ended(f.state);
        }
        EXPECT_TRUE(f.state.quit_requested) << c.name;
        EXPECT_TRUE(serve_quit_request(f.state, c.window_shown)) << c.name;
    }
}

}  // namespace
}  // namespace tovimar
