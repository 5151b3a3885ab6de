/*
 * Raises confirmation questions by writing them into the workspace state and checks the dialog
 * that follows. The kind string decides the width, the wording and style of the Yes button and the
 * extra parts, such as the tick or the list of names. Answers are read back from the state: a "no"
 * clears the question and its targets, while the administrator question goes on to start another
 * process.
 */
#include "view/ui/confirm_overlay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <sys/stat.h>
#include <memory>

#include "kit/kit_button.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "workspace/ui/story_workspace.h"
#include "workspace_window.h"

namespace tovimar {
namespace {

class ConfirmOverlayTest : public testing::WorkspaceWindowTest {
protected:
    // Stands in for the commands that raise a question. The acknowledgement is reset along with
    // it, so a tick from an earlier question can't enable Yes on the next one.
    void ask(std::string kind, std::vector<std::string> targets = {}) {
        workspace->update([&](WorkspaceState& s) {
            s.pending_confirm = PendingConfirm{"Title", "Question?", kind};
            s.confirm_targets = targets;
            s.purge_acknowledged = false;
        });
        settle();
    }
    KitButton* yes() const { return find<KitButton>("confirm-yes"); }
};

TEST_F(ConfirmOverlayTest, PermanentDeleteNeedsTheTickAndIsWider) {
    ask("permanent_delete", {"/tmp/a", "/tmp/b"});
    ASSERT_NE(find("confirm-panel"), nullptr);
    EXPECT_EQ(find("confirm-panel")->width(), 440);
    EXPECT_NE(find("confirm-warning"), nullptr);
    EXPECT_EQ(yes()->text(), "Delete permanently");
    EXPECT_EQ(yes()->style(), ButtonStyle::danger);
    EXPECT_FALSE(yes()->isEnabled());
    click(find("purge-ack"));
    EXPECT_TRUE(workspace->state().purge_acknowledged);
    EXPECT_TRUE(yes()->isEnabled());
    // The second click takes the tick back, and Yes must follow it in that direction too.
    click(find("purge-ack"));
    EXPECT_FALSE(yes()->isEnabled());
}

TEST_F(ConfirmOverlayTest, YesStylesAndTheNamesList) {
    ask("run_as_admin_on");
    EXPECT_EQ(yes()->style(), ButtonStyle::primary);
    EXPECT_EQ(yes()->text(), "OK");
    EXPECT_EQ(find("confirm-panel")->width(), 400);
    EXPECT_EQ(find("confirm-names"), nullptr);
    EXPECT_EQ(find("confirm-dont-ask"), nullptr);
    ask("recycle_ask", {"/a", "/b", "/c"});
    EXPECT_EQ(yes()->style(), ButtonStyle::danger);
    EXPECT_NE(find("confirm-names"), nullptr);
    ASSERT_NE(find("confirm-dont-ask"), nullptr);
    click(find("confirm-dont-ask"));
    EXPECT_TRUE(workspace->state().confirm_dont_ask);
    // A target is given here as well, yet no list appears: the kind decides that, not whether
    // there are targets.
    ask("trash_empty", {"/a"});
    EXPECT_EQ(find("confirm-names"), nullptr);
}

TEST_F(ConfirmOverlayTest, AScrimPressAndTheCloseCrossAnswerNo) {
    ask("trash_empty", {"/a"});
    QWidget* overlay = find("confirm-overlay");
    ASSERT_TRUE(overlay->isVisible());
    // The point lies in the overlay's corner, outside the panel, so the press lands on the scrim.
    click(overlay, QPoint(5, 5));
    EXPECT_FALSE(workspace->state().pending_confirm);
    EXPECT_TRUE(workspace->state().confirm_targets.empty());
    EXPECT_EQ(status_message(workspace->state()), "cancelled");
    EXPECT_FALSE(overlay->isVisible());
    ask("trash_empty");
    click(find("confirm-x"));
    EXPECT_FALSE(workspace->state().pending_confirm);
}

// The administrator question's OK restarts through pkexec; a declined prompt (126) keeps this
// window, with the setting off.
TEST_F(ConfirmOverlayTest, AdministratorOkWithADeclinedPromptKeepsTheWindow) {
    testing::TempDir tools;
    testing::TempDir runtime;
    ::chmod(runtime.path().c_str(), 0700);
    ::chmod(tools.write("pkexec", "#!/bin/sh\nexit 126\n").c_str(), 0755);
    testing::ScopedEnv env;
    // PATH holds only the tools folder, so the pkexec found is the script above, which names its
    // shell by full path for that reason.
    env.set("PATH", tools.path()).set("DISPLAY", ":99").set("XDG_RUNTIME_DIR", runtime.path());
    ask("run_as_admin_on");
    click(yes());
    const std::string failed = "cannot restart the process; close it and reopen manually";
    // The outcome arrives later, from the started process, so this polls for up to 200 × 25 ms = 5
    // s and stops as soon as the message shows.
    for (int i = 0; i < 200 && workspace->state().notes.status_message() != failed; ++i) {
        QTest::qWait(25);
    }
    EXPECT_EQ(workspace->state().notes.status_message(), failed);
    EXPECT_FALSE(workspace->state().current_settings.run_as_administrator);
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace tovimar
