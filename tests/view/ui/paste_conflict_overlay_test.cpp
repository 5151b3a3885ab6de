/*
 * Shows the paste conflict dialog for a prepared paste and walks through its controls. hold_paste
 * writes both folders and puts the pending paste into the state, which brings up the overlay
 * without a real paste command. The test then clicks rows, policies and buttons, checking each
 * time that the state and the label of the apply button agree.
 */
#include "view/ui/paste_conflict_overlay.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "kit/kit_button.h"
#include "platform/paths.h"
#include "support/temp_dir.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class PasteConflictOverlayTest : public testing::WorkspaceWindowTest {
protected:
    // Copying a.txt, b.txt and c.txt into a folder that holds a.txt (a file) and b.txt (a folder).
    void hold_paste() {
        src.write("a.txt", "new a");
        src.write("b.txt", "new b");
        src.write("c.txt", "new c");
        dst.write("a.txt", "old");
        dst.write("b.txt/inner", "x");
        workspace->update([&](WorkspaceState& s) {
            // The clashing names are given here, not searched for. c.txt is among the sources but
            // not among the clashes, so the dialog speaks of 3 items to copy and 2 that exist.
            s.paste.pending = PendingPaste{{src / "a.txt", src / "b.txt", src / "c.txt"},
                                           dst.path(), {"a.txt", "b.txt"}};
            s.paste.pending_paste_cut = false;
            s.paste.conflict_choice = PasteConflictChoice::Skip;
        });
        settle();
    }
    QString text_of(const QString& id) const { return find<QAbstractButton>(id)->text(); }
    QString labels_in(const QString& id) const {
        QString all;
        // The separator keeps the texts of neighbouring labels from running together into a false
        // match.
        for (const QLabel* label : find(id)->findChildren<QLabel*>()) all += label->text() + "|";
        return all;
    }

    testing::TempDir src;
    testing::TempDir dst;
};

TEST_F(PasteConflictOverlayTest, ShowsTheClashesAndCountsTheTickedOnes) {
    hold_paste();
    ASSERT_NE(find("conflict-overlay"), nullptr);
    EXPECT_TRUE(find("conflict-overlay")->isVisible());
    EXPECT_EQ(find("conflict-panel")->width(), 640);
    const QString header = labels_in("conflict-dlg-h");
    EXPECT_TRUE(header.contains("2 items already exist in \u201c" +
                                QString::fromStdString(PathRules::last_component(dst.path())) +
                                "\u201d"))
        << header.toStdString();
    EXPECT_TRUE(header.contains("Copy 3 items")) << header.toStdString();
    // Row 1 is b.txt, whose existing counterpart is a folder.
    EXPECT_TRUE(labels_in("conflict-row-1").contains("folder")) << labels_in("conflict-row-1").toStdString();
    EXPECT_TRUE(labels_in("conflict-heading").contains("Existing"));
    EXPECT_TRUE(labels_in("conflict-heading").contains("Incoming"));
    EXPECT_EQ(text_of("conflict-apply"), "Skip 2");
    // A click on a row takes its tick away: the name joins the excluded set and the count falls
    // from 2 to 1.
    click(find("conflict-row-0"));
    EXPECT_TRUE(workspace->state().paste.conflict_excluded.contains("a.txt"));
    EXPECT_EQ(text_of("conflict-apply"), "Skip 1");
    click(find("conflict-pol-2"));
    EXPECT_EQ(workspace->state().paste.conflict_choice, PasteConflictChoice::KeepBoth);
    // This policy's label carries no number, unlike "Skip 1".
    EXPECT_EQ(text_of("conflict-apply"), "Keep both");
    click(find("conflict-apply-all"));
    EXPECT_FALSE(workspace->state().paste.conflict_apply_all);
    // Cancel drops the pending paste and the exclusions too, so they cannot carry over to a later
    // paste.
    click(find("conflict-cancel"));
    EXPECT_FALSE(workspace->state().paste.pending.has_value());
    EXPECT_TRUE(workspace->state().paste.conflict_excluded.empty());
    EXPECT_FALSE(find("conflict-overlay")->isVisible());
}

}  // namespace
}  // namespace tovimar
