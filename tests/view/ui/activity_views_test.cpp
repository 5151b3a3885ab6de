/*
 * Drives the toast cards, the activity popover and the bottom dock in a real workspace window. A
 * test changes the workspace state through change(), then looks widgets up by object name and
 * checks their place, text or colour; clicks run the other way and are checked in the state. The
 * ids that the state hands out for tasks, toasts and history entries are part of the widget names,
 * so a test keeps the id to find the matching row or button.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "kit/kit_colors.h"
#include "kit/pill_label.h"
#include "kit/text_lines.h"
#include "view/ui/activity_popover.h"
#include "view/ui/bottom_dock_panel.h"
#include "view/ui/search_hits_list.h"
#include "view/ui/task_rows.h"
#include "view/ui/toast_stack.h"
#include "support/temp_dir.h"
#include "workspace/ui/story_workspace.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class ActivityViews : public testing::WorkspaceWindowTest {
protected:
    // Updates the state and then lets the window settle, so that a lookup right after it meets the
    // widgets of the new state and not those of the old one.
    void change(const std::function<void(WorkspaceState&)>& fn) {
        workspace->update(fn);
        settle();
    }
    QWidget* view() const { return workspace->view(); }
    // Counts only what is on screen: isVisible() is false for a widget inside a hidden parent, so
    // rows of a closed panel don't count. The prefix must end before the id, as in "bg-task-", to
    // match the rows whatever their ids are.
    template <typename T = QWidget>
    std::vector<T*> named_prefix(const QString& prefix) const {
        std::vector<T*> out;
        for (T* w : window->findChildren<T*>()) {
            if (w->objectName().startsWith(prefix) && w->isVisible()) out.push_back(w);
        }
        return out;
    }
    static NoteNow now() { return note_now(); }
};

TEST_F(ActivityViews, ToastCardsSitAtTheBottomRightAndClose) {
    EXPECT_FALSE(find("toast-stack")->isVisible());
    change([](WorkspaceState& s) {
        s.notes.push_toast(ToastKind::Ok, "copied", "2 items", now());
        s.notes.push_toast(ToastKind::Err, "failed", "disk full", now());
    });
    auto* stack = find<ToastStack>("toast-stack");
    ASSERT_TRUE(stack->isVisible());
    EXPECT_EQ(stack->width(), 360);
    // QRect::right() is the last pixel inside, one less than the edge, hence the + 1. In a view
    // 1200 px wide the stack covers x 824 to 1183, and 1183 + 1 = 1200 - 16. The bottom edge is
    // worked out the same way, 44 px up.
    EXPECT_EQ(stack->geometry().right() + 1, view()->width() - 16);
    EXPECT_EQ(stack->geometry().bottom() + 1, view()->height() - 44);
    // This is a copy on purpose: closing the cards below empties the list in the state, and the
    // ids are still needed then.
    const std::vector<Toast> toasts = workspace->state().notes.toasts();
    ASSERT_EQ(toasts.size(), 2u);
    QWidget* older = find(QString("toast-%1").arg(toasts[0].id));
    QWidget* newer = find(QString("toast-%1").arg(toasts[1].id));
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_LT(older->y(), newer->y());  // the newest at the bottom
    EXPECT_GE(older->height(), 56);

    // Ticks that leave the same cards only repaint them.
    const size_t builds = stack->builds();
    change([](WorkspaceState&) {});
    EXPECT_EQ(stack->builds(), builds);

    click(find<QAbstractButton>(QString("toast-x-%1").arg(toasts[1].id)));
    ASSERT_EQ(workspace->state().notes.toasts().size(), 1u);
    // The stack hides only once its last card is gone, so the cards are closed one at a time with
    // the state checked in between.
    click(find<QAbstractButton>(QString("toast-x-%1").arg(toasts[0].id)));
    EXPECT_TRUE(workspace->state().notes.toasts().empty());
    EXPECT_FALSE(stack->isVisible());
    // The loop ends at its next tick; the next toast starts a new one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace->state().toast_timer_running; }, 2000));
    change([](WorkspaceState& s) { s.notes.push_toast(ToastKind::Info, "again", "", now()); });
    EXPECT_TRUE(workspace->state().toast_timer_running);
}

TEST_F(ActivityViews, ToastUndoActsOnlyForTheNewestOperation) {
    // The newest rename can be undone for real, so the undo stack holds the same whatever moment
    // the undo's worker reports back (a failed undo would go back on the stack).
    testing::TempDir dir;
    // Undoing the rename of c to d moves d back to c, so d is the file that has to exist.
    dir.write("d", "");
    uint64_t older = 0, newer = 0;
    change([&](WorkspaceState& s) {
        // Recording an operation gives both a toast and a history id. The undo entry is pushed
        // under the same id, and that link lets a toast's Undo button tell whether its operation
        // is the newest on the stack.
        older = s.notes.record_finished_op("rename a", "", true, false, now());
        s.undo_stacks.push_undo_entry(older, undo_actions::Rename{"/nowhere/a", "/nowhere/b"});
        newer = s.notes.record_finished_op("rename c", "", true, false, now());
        s.undo_stacks.push_undo_entry(newer, undo_actions::Rename{dir / "c", dir / "d"});
    });
    const std::vector<Toast> toasts = workspace->state().notes.toasts();
    ASSERT_EQ(toasts.size(), 2u);
    // Undoing out of order is refused with a status message, and both entries stay on the stack.
    click(find<QAbstractButton>(QString("toast-undo-%1").arg(toasts[0].id)));
    EXPECT_EQ(status_message(workspace->state()), "only the most recent operation can be undone");
    EXPECT_EQ(workspace->state().undo_stacks.undo().size(), 2u);
    click(find<QAbstractButton>(QString("toast-undo-%1").arg(toasts[1].id)));
    ASSERT_EQ(workspace->state().undo_stacks.undo().size(), 1u);
    EXPECT_EQ(workspace->state().undo_stacks.undo().back().history_id, older);
}

TEST_F(ActivityViews, PopoverListsTasksAndHistory) {
    EXPECT_FALSE(find("activity-popover")->isVisible());
    change([](WorkspaceState& s) {
        for (const char* title : {"a", "b", "c"}) {
            // Each task is begun and finished within one update, so the window first sees them
            // when they are already done.
            const uint64_t id = s.activity.begin_task("copy", title, 1);
            s.activity.finish_task(id, s.notes, {true, true}, now());
        }
        s.activity_open = true;
    });
    auto* popover = find<ActivityPopover>("activity-popover");
    ASSERT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->width(), 380);
    EXPECT_EQ(popover->geometry().right() + 1, view()->width() - 8);
    EXPECT_EQ(popover->geometry().bottom() + 1, view()->height() - 36);
    EXPECT_EQ(find<QAbstractButton>("ac-tab-0")->text(), "Running · 0");
    // Finished tasks are told in the history, not as cards in the Running tab.
    EXPECT_TRUE(named_prefix("bg-task-").empty());
    EXPECT_TRUE(named_prefix("bg-cancel-").empty());
    EXPECT_FALSE(find("ac-clear-history")->isVisible());
    EXPECT_LE(find("activity-body")->height(), 400);

    uint64_t running = 0;
    // A task left unfinished is the only one that gets a card and a cancel button, and the tab's
    // count follows it from 0 to 1. As it was begun last, it is also tasks().back() when its
    // cancelled state is checked.
    change([&](WorkspaceState& s) { running = s.activity.begin_task("move", "d", 4); });
    EXPECT_EQ(find<QAbstractButton>("ac-tab-0")->text(), "Running · 1");
    EXPECT_EQ(named_prefix("bg-task-").size(), 1u);
    ASSERT_NE(find(QString("bg-cancel-%1").arg(running)), nullptr);
    click(find<QAbstractButton>(QString("bg-cancel-%1").arg(running)));
    EXPECT_EQ(workspace->state().activity.tasks().back().state, TaskState::Cancelled);

    // The tab answers the press itself; no release is sent.
    QTest::mousePress(find("ac-tab-1"), Qt::LeftButton);
    settle();
    EXPECT_EQ(workspace->state().activity_tab, 1);
    EXPECT_TRUE(find("ac-clear-history")->isVisible());
    click(find<QAbstractButton>("ac-clear-history"));
    EXPECT_FALSE(workspace->state().activity_open);  // no task was left
    // Clearing leaves a record of itself, so the history ends with one entry, not none. The
    // popover closed with the clearing and has to be opened again before that row counts as
    // visible.
    ASSERT_EQ(workspace->state().notes.history().size(), 1u);
    change([](WorkspaceState& s) { s.activity_open = true; });
    const std::vector<QWidget*> rows = named_prefix("op-evt-");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(find<CutLine>(QString("op-title-%1").arg(
                  workspace->state().notes.history()[0].id))->text(),
              "cleared finished task history");
    click(find<QAbstractButton>("ac-close"));
    EXPECT_FALSE(workspace->state().activity_open);
    EXPECT_FALSE(find("activity-popover")->isVisible());
}

TEST_F(ActivityViews, PopoverOpensTheBottomDockAndStays) {
    change([](WorkspaceState& s) {
        s.notes.set_status_message("copied", now());
        s.activity_open = true;
    });
    click(find<QAbstractButton>("ac-open-bottom"));
    settle();
    // The button changes the dock layout only; the popover's own open flag must survive it.
    ASSERT_TRUE(workspace->state().dock_layout.bottom);
    EXPECT_TRUE(find("bottom-dock")->isVisible());
    EXPECT_TRUE(workspace->state().activity_open);
}

TEST_F(ActivityViews, PopoverMovesByItsHeader) {
    change([](WorkspaceState& s) {
        s.notes.set_status_message("copied", now());
        s.activity_open = true;
    });
    QWidget* popover = find("activity-popover");
    QWidget* head = find("ac-head");
    ASSERT_NE(head, nullptr);
    const QPoint before = popover->pos();
    const QPoint grab = head->rect().center();
    // The press lands on the header, but the move and the release go to the view, so the target
    // point is turned into view coordinates before the drag offset is added. The popover must then
    // have moved by that same offset, (-40, -30).
    const QPoint to = head->mapTo(view(), grab) + QPoint(-40, -30);
    QTest::mousePress(head, Qt::LeftButton, {}, grab);
    // In a Qt move event no button is the cause, while the held ones are listed apart: NoButton
    // first, then LeftButton. A drag handler that looks at buttons() needs the second.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), view()->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &move);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(popover->pos(), before + QPoint(-40, -30));
}

TEST_F(ActivityViews, BottomDockTabsRowsAndHits) {
    // The dock has to be open after this change, because the isVisible() checks on its children
    // below would fail inside a closed dock.
    change(defer_layout_change);
    auto* dock = find<BottomDockPanel>("bottom-dock");
    ASSERT_NE(dock, nullptr);
    ASSERT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->active_tab(), 0);
    EXPECT_EQ(find<QLabel>("bd-empty")->text(), "No running tasks");
    EXPECT_FALSE(find("bd-running-count")->isVisible());

    uint64_t failed = 0;
    // One task keeps running and one fails, so the dock has two rows, but the count and the cancel
    // buttons cover the running one alone: both are expected to be 1. The failed row stays and
    // shows its state by the danger colour of its bar.
    change([&](WorkspaceState& s) {
        s.activity.begin_task("copy", "running", 4);
        failed = s.activity.begin_task("Delete", "broken", 2);
        s.activity.fail_task(failed, "disk full", s.notes, {true, true}, now());
    });
    EXPECT_EQ(find<PillLabel>("bd-running-count")->text(), "1");
    EXPECT_TRUE(find("bd-running-count")->isVisible());
    QWidget* failed_row = find(QString("bd-task-%1").arg(failed));
    ASSERT_NE(failed_row, nullptr);
    // TaskBar has no meta-object of its own, so findChild<TaskBar*> would take any widget.
    const TaskBar* bar = nullptr;
    for (QWidget* child : failed_row->findChildren<QWidget*>()) {
        if (!bar) bar = dynamic_cast<const TaskBar*>(child);
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->fill(), palette_qcolor(PaletteToken::Danger));
    EXPECT_EQ(named_prefix("bd-cancel-").size(), 1u);

    click(find<QAbstractButton>("bd-tab-1"));
    EXPECT_EQ(find<QLabel>("bd-empty")->text(), "No search results");
    change([&](WorkspaceState& s) {
        int n = 0;
        for (const char* id : {"mid-left", "mid-right"}) {
            const PanePtr pane = s.center_shell->pane_entity_by_id(id);
            pane->location.source = SearchResultsSource{"q", std::nullopt};
            // The first pane gets one hit and the second gets two, so the list's size tells the
            // outcomes apart: 1 is the first pane's hits, 2 would be the second's and 3 both
            // together.
            for (int i = 0; i <= n; ++i)
                pane->listing.search_hits.push_back({std::string("/x/") + id, false, 1});
            ++n;
        }
    });
    auto* hits = find<SearchHitsList>("bd-hits");
    ASSERT_TRUE(hits->isVisible());
    ASSERT_EQ(hits->size(), 1u);  // only the first pane's hits
    EXPECT_EQ(hits->row_name(0), "mid-left");

    click(find<QAbstractButton>("bd-tab-2"));
    uint64_t undone = 0;
    change([&](WorkspaceState& s) {
        s.notes.clear_history();
        undone = s.notes.record_finished_op("rename x", "", true, true, now());
        s.notes.set_undo_row_flag(undone, true);
    });
    auto* title = find<CutLine>(QString("bd-log-title-%1").arg(undone));
    ASSERT_NE(title, nullptr);
    // An undone operation keeps its row in the log; the muted title colour is what sets it apart.
    EXPECT_EQ(title->palette().color(QPalette::WindowText), palette_qcolor(PaletteToken::Muted));

    click(find<QAbstractButton>("bd-collapse"));
    EXPECT_FALSE(workspace->state().dock_layout.bottom);
}

}  // namespace
}  // namespace tovimar
