/*
 * Runs the recycle bin dialog against a trash folder built in a temp directory. SetUp writes two
 * trashed files and points the environment at them before the window exists; open() then requests
 * "trash:" and waits until the entries have been read. The tests press the dialog's controls and
 * compare the table with the workspace state, or drag the dialog by its header.
 */
#include "view/ui/recycle_bin_dialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <chrono>
#include <thread>

#include "commands/recycle_bin_commands.h"
#include "support/scoped_env.h"
#include "view/ui/recycle_bin_table.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class RecycleBinDialogTest : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        // Set before the window is created, so nothing it reads at start comes from the user's own
        // trash.
        env.set("XDG_DATA_HOME", home.path()).set("HOME", home / "home");
        for (const char* name : {"one.txt", "two.txt"}) {
            // A trashed item is a pair with one base name: the info file tells where it came from
            // and when it was deleted, and the content lies under files/.
            home.write(std::string("Trash/info/") + name + ".trashinfo",
                       "[Trash Info]\nPath=" + (home / "work/") + name +
                           "\nDeletionDate=2024-01-02T03:04:05\n");
            home.write(std::string("Trash/files/") + name, name);
        }
        WorkspaceWindowTest::SetUp();
    }
    // Opens the dialog the way "g" "r" does and waits for both readings.
    void open() {
        workspace->update([](WorkspaceState& s) { s.pending_request = "trash:"; });
        // Gives up after 2000 rounds of at least 10 ms, about 20 s. Running out of time is not
        // reported here; the callers' checks on the table notice it. settle() runs in every round
        // so that finished readings can reach the state.
        for (int i = 0; i < 2000 && (workspace->state().recycle_bin.system.size() < 2 ||
                                    recycle_bin_jobs_running(workspace->state()));
             ++i) {
            settle();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        settle();
    }
    RecycleBinTable* table() const { return find<RecycleBinTable>("trash-tbl-body"); }

    testing::TempDir home;
    testing::ScopedEnv env;
};

TEST_F(RecycleBinDialogTest, ATypedTrashRequestOpensItAndPressesTickTabAndClose) {
    open();
    ASSERT_NE(find("trash-panel"), nullptr);
    EXPECT_TRUE(find("trash-overlay")->isVisible());
    EXPECT_EQ(find("trash-panel")->size(), QSize(640, 440));
    ASSERT_NE(table(), nullptr);
    ASSERT_EQ(table()->row_count(), 2u);
    EXPECT_FALSE(find("trash-restore-sel")->isEnabled());
    EXPECT_FALSE(find("trash-purge-sel")->isEnabled());

    // Rows are addressed through the table, which gives the rectangle for an id. The check for an
    // empty one comes before the click, which would otherwise miss the row.
    const QRect second = table()->rect_of("trash-row-1");
    ASSERT_FALSE(second.isEmpty());
    click(table(), second.center());
    ASSERT_EQ(workspace->state().trash_selection.size(), 1u);
    // A selection key is "s:" and the path of the trashed file. Only the folder part is compared,
    // since the test does not fix which file is in row 1.
    EXPECT_TRUE(workspace->state().trash_selection[0].starts_with("s:" + (home / "Trash/files/")));
    EXPECT_TRUE(find("trash-restore-sel")->isEnabled());
    EXPECT_TRUE(find("trash-purge-sel")->isEnabled());

    QTest::keyClicks(find<QLineEdit>("trash_filter_input"), "ONE");
    settle();
    EXPECT_EQ(workspace->state().trash_filter, "ONE");
    // The filter ignores case: "ONE" keeps one.txt and hides two.txt.
    EXPECT_EQ(table()->row_count(), 1u);

    // Purging asks first: the click only sets a pending confirmation, which the test then removes
    // without answering it.
    click(find("trash-purge-sel"));
    ASSERT_TRUE(workspace->state().pending_confirm);
    EXPECT_EQ(workspace->state().pending_confirm->kind, "trash_sel_purge");
    workspace->update([](WorkspaceState& s) { s.pending_confirm.reset(); });
    settle();

    click(find("seg-trash-tab-1"));
    EXPECT_EQ(workspace->state().trash_tab, 1);
    EXPECT_EQ(table()->row_count(), 0u);
    EXPECT_EQ(workspace->state().trash_selection.size(), 1u);  // ticks outlive the tab

    click(find("trash-close"));
    EXPECT_FALSE(workspace->state().trash_open);
    EXPECT_FALSE(find("trash-overlay")->isVisible());
}

TEST_F(RecycleBinDialogTest, TheHeaderMovesTheDialog) {
    open();
    QWidget* header = find("trash-dlg-h");
    ASSERT_NE(header, nullptr);
    const QPoint before = find("trash-panel")->pos();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(100, 20));
    // Built by hand so that it reports the left button as held and carries a global position taken
    // before the dialog moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(140, 50), header->mapToGlobal(QPointF(140, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(140, 50));
    settle();
    // From (100, 20) to (140, 50) is a shift of (40, 30); the release must add nothing to it.
    EXPECT_EQ(find("trash-panel")->pos() - before, QPoint(40, 30));
}

}  // namespace
}  // namespace tovimar
