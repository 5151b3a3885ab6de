/*
 * Tests the line at the bottom of the window, from a bare StatusLine up to one wired into a whole
 * workspace. The first two tests build their own QWidget, while the others share a fixture that
 * finds widgets by object name. Most follow one path: change WorkspaceState or a pane inside
 * workspace->update, call settle(), then read the text or visibility of the widgets. Clicks go the
 * other way, from a button into the state. Where timing matters, a test either holds the
 * background job itself or polls with a time limit.
 */
#include "view/ui/status_line.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <unistd.h>

#include "data/text_format.h"
#include "kit/icon_button.h"
#include "kit/pill_label.h"
#include "ops/shell_icon_cache.h"
#include "pane/folder_size.h"
#include "kit/spinner_arc.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "support/temp_data_dir.h"
#include "view/ui/workspace_window.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Places the line by hand with no layout or workspace, so the sizes checked below depend on
// StatusLine alone.
TEST(StatusLineView, MessageCentredAndCutToItsWidth) {
    QWidget window;
    window.resize(1000, 100);
    auto* line = new StatusLine(&window);
    line->setGeometry(0, 72, 1000, StatusLine::kHeight);
    window.show();

    auto* message = line->findChild<QLabel*>("status-message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(line->objectName(), "status-bar");
    EXPECT_EQ(line->height(), 28);

    line->set_message("moved 1 item to recycle bin (Ctrl+Z to undo)");
    EXPECT_EQ(message->text(), "moved 1 item to recycle bin (Ctrl+Z to undo)");
    // QFontInfo reports the font really in use, with a whole pixel size, so the tolerance of 0.6
    // around 11.5 accepts 11 or 12.
    EXPECT_NEAR(QFontInfo(message->font()).pixelSize(), 11.5, 0.6);

    // 400 wide letters cannot fit, which separates the two texts: message() must keep all of them,
    // while the label shows a cut copy ending in an ellipsis.
    const std::string long_text(400, 'w');
    line->set_message(long_text);
    EXPECT_EQ(line->message().toStdString(), long_text);
    EXPECT_TRUE(message->text().endsWith(QChar(0x2026)));
    EXPECT_LE(message->width(), StatusLine::kMessageMaxWidth);
    const QRect box = message->geometry();
    EXPECT_NEAR(box.center().x(), line->width() / 2, 2);
}

TEST(StatusLineView, ShowsTheWorkspacesMessageAndAgesItsToasts) {
    // Declared before the window because locals are destroyed in reverse order: the window goes
    // first, while the data directory still exists.
    testing::TempDataDir data;
    QWidget window;
    window.resize(1200, 800);
    StoryWorkspace* workspace = build_story_workspace(WorkspaceStart{}, &window);
    (new QVBoxLayout(&window))->addWidget(workspace->view());
    window.show();
    QCoreApplication::processEvents();
    auto* slot = window.findChild<QWidget*>("status-line-slot");
    ASSERT_NE(slot, nullptr);
    auto* message = slot->findChild<QLabel*>("status-message");
    ASSERT_NE(message, nullptr);

    workspace->update([](WorkspaceState& s) {
        s.notes.set_status_message("copied", note_now());
        // The toast is dated five seconds back, so it is already old when shown and the test need
        // not sit through its whole life.
        s.notes.push_toast(ToastKind::Info, "info", "",
                           NoteNow{note_now().mono - std::chrono::seconds(5), 0});
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(message->text(), "copied");
    // One round of events leaves the toast timer running. It must then stop by itself within two
    // seconds, with the old toast gone from the list.
    EXPECT_TRUE(workspace->state().toast_timer_running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace->state().toast_timer_running; }, 2000));
    EXPECT_TRUE(workspace->state().notes.toasts().empty());
}

// Adds short readers for panes, the folder text and the docks to the shared workspace window. Each
// call looks at the live state again, so a result is current after every update or click.
class StatusLineListeners : public testing::WorkspaceWindowTest {
protected:
    PanePtr pane(const char* id) const {
        return workspace->state().center_shell->pane_entity_by_id(id);
    }
    // Gives an empty string while the label does not exist, so a polling loop can call it at any
    // moment without a null check.
    QString folder_text() const {
        return find<QLabel>("status-folder-size") ? find<QLabel>("status-folder-size")->text()
                                                  : QString();
    }
    const DockLayout& docks() const { return workspace->state().dock_layout; }
};

// The right dock starts closed and the left one open, and the ASSERT lines pin that down. Without
// them a click that did nothing could be mistaken for a toggle.
TEST_F(StatusLineListeners, DockTogglesOpenAndCloseTheirDocks) {
    for (const char* id : {"toggle-left", "toggle-bottom", "toggle-right"}) {
        ASSERT_NE(find<IconButton>(id), nullptr) << id;
    }
    EXPECT_EQ(find<IconButton>("toggle-left")->toolTip(), "Toggle side dock");
    EXPECT_EQ(find<IconButton>("toggle-bottom")->toolTip(), "Bottom dock");
    EXPECT_EQ(find<IconButton>("toggle-right")->toolTip(), "Preview dock");

    ASSERT_FALSE(docks().is_open(DockPlacement::right));
    click(find<IconButton>("toggle-right"));
    EXPECT_TRUE(docks().is_open(DockPlacement::right));
    click(find<IconButton>("toggle-right"));
    EXPECT_FALSE(docks().is_open(DockPlacement::right));
    ASSERT_TRUE(docks().is_open(DockPlacement::left));
    click(find<IconButton>("toggle-left"));
    EXPECT_FALSE(docks().is_open(DockPlacement::left));

    // The bottom dock is kept differently: its entry is empty while closed, so it must be tested
    // before size is read. Closing empties it again, and reopening has to bring back the size of
    // 220.
    ASSERT_FALSE(docks().bottom);
    click(find<IconButton>("toggle-bottom"));
    ASSERT_TRUE(docks().bottom);
    EXPECT_EQ(docks().bottom->size, 220);
    EXPECT_TRUE(docks().bottom->open);
    click(find<IconButton>("toggle-bottom"));
    EXPECT_FALSE(docks().bottom);
    click(find<IconButton>("toggle-bottom"));
    ASSERT_TRUE(docks().bottom);
    EXPECT_EQ(docks().bottom->size, 220);
}

TEST_F(StatusLineListeners, FolderGroupShowsComputingThenTheSize) {
    EXPECT_EQ(find<QLabel>("status-folder-label")->text(), "Folder");
    testing::TempDir dir;
    dir.write("a.bin", std::string(1000, 'a'));
    dir.write("sub/b.bin", std::string(2000, 'b'));
    std::vector<FolderSizeRequest> held;
    for (const char* id : {"mid-left", "mid-right"}) {
        // Replaces the size job of both panes with one that merely stores the request. No total
        // can arrive until the test hands one over, which keeps the "computing" state still long
        // enough to check.
        pane(id)->jobs.folder_size = [&](FolderSizeRequest request) { held.push_back(request); };
    }
    workspace->update([&](WorkspaceState&) { navigate_pane(*pane("mid-left"), dir.path()); });
    settle();
    // Just the left pane has navigated so far, so exactly one request is held.
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(folder_text(), "computing");

    workspace->update([&](WorkspaceState&) {
        // The answer repeats the pane id, generation and task of the held request, which tie it to
        // that walk. The total of 3000 is supplied here, matching the files of 1000 and 2000
        // bytes, and is not counted from disk.
        apply_folder_size_total(*pane("mid-left"),
                                {held[0].pane_id, held[0].generation, held[0].task, 3000},
                                PaneClock::now());
        navigate_pane(*pane("mid-right"), dir / "sub");  // the other pane's walk runs on
    });
    settle();
    // The second request comes from the right pane and is never answered, yet the text must show
    // the left pane's finished total and not fall back to "computing".
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(folder_text().toStdString(), format_size(3000));
}

TEST_F(StatusLineListeners, ItemsAndTheSelectionGroup) {
    // Waits up to five seconds for the left pane to finish listing a folder. The row count alone
    // would not do: an expected 0 could match before the listing ends, so the folder must match
    // and no local task may be left.
    const auto listed = [&](const testing::TempDir& dir, size_t rows) {
        return QTest::qWaitFor(
            [&] {
                const PanePtr p = pane("mid-left");
                return p->listing.local.folder.starts_with(dir.path()) && !p->listing.local.task &&
                       p->listing.rows.size() == rows;
            },
            5000);
    };
    testing::TempDir empty;
    workspace->update([&](WorkspaceState&) { navigate_pane(*pane("mid-left"), empty.path()); });
    ASSERT_TRUE(listed(empty, 0));
    settle();
    EXPECT_EQ(find<QLabel>("status-items-count")->text(), "0");
    EXPECT_FALSE(find("status-selection")->isVisible());

    testing::TempDir dir;
    dir.write("a.bin", std::string(1024, 'a'));
    dir.write("b.bin", std::string(2048, 'b'));
    dir.write("c.bin", "c");
    workspace->update([&](WorkspaceState&) { navigate_pane(*pane("mid-left"), dir.path()); });
    ASSERT_TRUE(listed(dir, 3));
    // Selection starts once all three rows are listed. c.bin stays unselected, so the item count
    // of 3 and the selected count of 2 cannot be confused.
    workspace->update([&](WorkspaceState&) {
        for (const char* name : {"a.bin", "b.bin"}) {
            toggle_entry_selection(*pane("mid-left"), PaneItemRef{dir / name, false});
        }
    });
    settle();
    EXPECT_EQ(find<QLabel>("status-items-count")->text(), "3");
    ASSERT_TRUE(find("status-selection")->isVisible());
    EXPECT_EQ(find<QLabel>("status-selected-count")->text(), "2");
    // 1024 + 2048 = 3072 bytes, which is 3.0 KB at 1024 bytes each.
    EXPECT_EQ(find<QLabel>("status-selected-size")->text(), "3.0 KB");
}

TEST_F(StatusLineListeners, SpinnerTurnsOnlyWhileATaskRuns) {
    auto* spinner = find<SpinnerArc>("sb-activity-spin");
    ASSERT_NE(spinner, nullptr);
    EXPECT_FALSE(spinner->spinning());
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_FALSE(workspace->state().toast_timer_running);
    workspace->update([&](WorkspaceState& s) {
        // 3 of 4 steps done gives 75%. The text names the first task while the pill counts both.
        s.activity.find(s.activity.begin_task("copy", "first", 4))->done = 3;
        s.activity.begin_task("move", "second", 2);
    });
    settle();
    EXPECT_TRUE(spinner->spinning());
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_EQ(find<QLabel>("sb-activity-text")->text(), "first 75%");
    EXPECT_EQ(find<PillLabel>("sb-activity-count")->text(), "2");
    workspace->update([&](WorkspaceState& s) {
        // Loops over a copy of the task list, because cancelling changes the list being walked.
        for (const BackgroundTask& t : std::vector(s.activity.tasks())) s.activity.cancel_task(t.id);
    });
    settle();
    EXPECT_FALSE(spinner->spinning());
    EXPECT_FALSE(spinner->isVisible());
    // The toast timer is off before, and off again after, so running tasks must not leave it
    // switched on.
    EXPECT_FALSE(workspace->state().toast_timer_running);
}

TEST_F(StatusLineListeners, TaskButtonOpensActivityOnlyWithSomethingInIt) {
    auto* tasks = find<QAbstractButton>("bg-tasks");
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->toolTip(), "background tasks");
    // Clears the history first, so that the click has nothing to show and the panel must stay
    // closed. A single status message is then enough to let it open.
    workspace->update([](WorkspaceState& s) { s.notes.clear_history(); });
    click(tasks);
    EXPECT_FALSE(workspace->state().activity_open);
    workspace->update([](WorkspaceState& s) { s.notes.set_status_message("copied", note_now()); });
    click(tasks);
    EXPECT_TRUE(workspace->state().activity_open);
    click(tasks);
    EXPECT_FALSE(workspace->state().activity_open);
}

TEST_F(StatusLineListeners, BadgesAndTheHomeSlot) {
    EXPECT_FALSE(find("sb-visual")->isVisible());
    EXPECT_FALSE(find("pim-home-slot")->isVisible());
    workspace->update([&](WorkspaceState& s) {
        pane("mid-left")->select.visual_mode = true;
        s.current_settings.pim_companion = true;
    });
    settle();
    EXPECT_TRUE(find("sb-visual")->isVisible());
    // The elevated badge follows the user running the test: visible for root, hidden for others,
    // so the check holds in both cases.
    EXPECT_EQ(find("sb-elevated")->isVisible(), geteuid() == 0);
    ASSERT_TRUE(find("pim-home-slot")->isVisible());
    EXPECT_EQ(find("pim-home-slot")->size(), QSize(40, 28));
}

// Leaves the pane's size job untouched, so the total comes from walking the disk. 1500 bytes at
// the top plus 500 two folders down must give 2000, which shows that nested folders count.
TEST_F(StatusLineListeners, TheRealWalkReportsTheFolderTotal) {
    testing::TempDir dir;
    dir.write("a.bin", std::string(1500, 'a'));
    dir.write("deep/er/b.bin", std::string(500, 'b'));
    workspace->update([&](WorkspaceState&) { navigate_pane(*pane("mid-left"), dir.path()); });
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return folder_text().toStdString() == format_size(2000); }, 5000))
        << folder_text().toStdString();
}

TEST_F(StatusLineListeners, NewIconsRedrawEachPaneOnce) {
    testing::TempDir quiet;
    workspace->update([&](WorkspaceState&) {
        for (const char* id : {"mid-left", "mid-right"}) navigate_pane(*pane(id), quiet.path());
    });
    std::map<QString, int> redraws;
    QObject::connect(workspace, &StoryWorkspace::pane_changed,
                     [&](const QString& id) { ++redraws[id]; });
    // Listings and walks of the quiet folder are done once half a second passes without a
    // redraw; a loaded machine may take longer than any fixed wait.
    for (int round = 0; round < 40; ++round) {
        // Each round starts from zero, so an empty map means that this half second was quiet.
        // Forty rounds bound the wait at about 20 seconds, and the ASSERT below fails if none was
        // quiet.
        redraws.clear();
        QTest::qWait(500);
        if (redraws.empty()) break;
    }
    ASSERT_TRUE(redraws.empty());
    raise_shell_icons_ready();
    // Waits out the full time instead of stopping at the first redraw, so a second one would be
    // counted too. A pane with no redraw reads as 0 and fails as well.
    QTest::qWait(500);
    EXPECT_EQ(redraws["mid-left"], 1);
    EXPECT_EQ(redraws["mid-right"], 1);
}

}  // namespace
}  // namespace tovimar
