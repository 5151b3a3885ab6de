/*
 * Drives the remote window through the real workspace window, with simulated clicks and keys on
 * one side and direct edits of the workspace state on the other. The tests then compare both ends:
 * widgets must follow the state, and input must reach the state or the stored settings. No server
 * is involved; a "connected" window is just a state with that flag set. Changes show only after
 * settle(), so each step settles before it is checked.
 */
#include "remote/ui/remote_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "data/app_settings.h"
#include "kit/kit_colors.h"
#include "view/ui/workspace_window.h"
#include "workspace/remote_form.h"

namespace tovimar {
namespace {

// Adds shortcuts for the remote window to the workspace fixture. Tests call open() first, since
// window_state() dereferences remote_window without a check.
class RemoteWindowTest : public testing::WorkspaceWindowTest {
protected:
    // Setting pending_request only asks for the window; the settling afterwards lets the request
    // be handled and the widgets appear.
    void open() {
        workspace->update([](WorkspaceState& s) { s.pending_request = "remote:"; });
        settle();
        settle();
    }
    // The edit runs inside workspace->update, the same way open() changes the state, and the
    // widgets have caught up when this returns.
    void change(const std::function<void(RemoteWindowState&)>& edit) {
        workspace->update([&](WorkspaceState& s) { edit(remote_window(s)); });
        settle();
    }
    const RemoteWindowState& window_state() const { return *workspace->state().remote_window; }
    QString text_of(const char* id) const { return find<QLabel>(id)->text(); }
};

TEST_F(RemoteWindowTest, TheRequestOpensItWithTheChipAndTheFormRows) {
    open();
    ASSERT_NE(find("remote-overlay"), nullptr);
    EXPECT_TRUE(find("remote-overlay")->isVisible());
    QWidget* panel = find("remote-float");
    EXPECT_EQ(panel->size(), QSize(820, 600));
    // The position is measured inside the overlay, so it does not depend on where the window
    // stands on the screen. The drag test starts from this same place.
    EXPECT_EQ(panel->mapTo(find("remote-overlay"), QPoint(0, 0)), QPoint(80, 60));
    for (const char* id : {"remote-titlebar", "remote-float-close", "remote-bm-add",
                           "remote-bookmarks", "remote-connect", "remote-refresh", "remote-rm",
                           "remote-test", "remote-list", "remote-batch-run", "remote-pane-open",
                           "remote-dl", "remote-key-browse", "host_input", "port_input"}) {
        ASSERT_NE(find(id), nullptr) << id;
        EXPECT_TRUE(find(id)->isVisible()) << id;
    }
    // The button exists but is hidden while disconnected, so visibility is checked here and not a
    // missing widget.
    EXPECT_FALSE(find("remote-disconnect")->isVisible());
    EXPECT_EQ(text_of("remote-chip-text"), "Disconnected");
    EXPECT_EQ(text_of("remote-footer-text"),
              QString::fromStdString(window_state().status));

    change([](RemoteWindowState& w) {
        w.connected = true;
        w.form.host = "h";
        w.form.port = 2222;
        w.form.remote_path = "/srv";
    });
    EXPECT_EQ(text_of("remote-chip-text"), "Connected - h");
    EXPECT_TRUE(find("remote-chip")->styleSheet().contains(
        palette_qcolor(PaletteToken::Ok).name(QColor::HexArgb)));
    EXPECT_TRUE(find("remote-disconnect")->isVisible());
    EXPECT_TRUE(text_of("remote-footer-text").contains("sftp://h:2222/srv"));
}

// Segment 0 shows the key row and segment 1 the password row. Switching only hides a field, so
// text typed in one must survive a visit to the other.
TEST_F(RemoteWindowTest, KeyAndPassSwapTheThirdRowKeepingBothTexts) {
    open();
    QTest::keyClicks(find<QLineEdit>("key_path_input"), "/id_ed25519");
    QTest::mouseClick(find("seg-remote-auth-1"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(find("key_path_input")->isVisible());
    EXPECT_TRUE(find("password_input")->isVisible());
    QTest::keyClicks(find<QLineEdit>("password_input"), "pw");
    QTest::mouseClick(find("seg-remote-auth-0"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(find("key_path_input")->isVisible());
    EXPECT_EQ(find<QLineEdit>("key_path_input")->text(), "/id_ed25519");
    EXPECT_EQ(find<QLineEdit>("password_input")->text(), "pw");
    EXPECT_EQ(window_state().form.password, "pw");
}

TEST_F(RemoteWindowTest, RowsCrumbsAndBookmarkCrosses) {
    open();
    change([](RemoteWindowState& w) {
        w.form.remote_path = "/a/b";
        // 1,572,864 bytes are 1.5 times 1024 * 1024, which the row has to show as "1.5 MB".
        w.entries = {{"dir", "/a/b/dir", "drwxr-xr-x", "Jan 1 10:00", 4096, true},
                     {"f", "/a/b/f", "-rw-r--r--", "Jan 1 10:00", 1'572'864, false}};
        w.bookmarks = {{"one", "h1", 22, "u", "", "."}, {"two", "h2", 22, "u", "", "."}};
        w.form.host = "typed";
    });
    for (const auto& [id, label] : {std::pair{"remote-crumb-0", "/"}, {"remote-crumb-1", "a"},
                                    {"remote-crumb-2", "b"}}) {
        ASSERT_NE(find(id), nullptr) << id;
        EXPECT_EQ(find<QAbstractButton>(id)->text(), label);
    }
    ASSERT_NE(find("remote-row-1"), nullptr);
    bool size_shown = false;
    for (QLabel* label : find("remote-row-1")->findChildren<QLabel*>()) {
        size_shown = size_shown || label->text() == "1.5 MB";
    }
    EXPECT_TRUE(size_shown);
    // A press without a release is enough to select a row.
    QTest::mousePress(find("remote-row-1"), Qt::LeftButton);
    settle();
    EXPECT_EQ(window_state().selected, "/a/b/f");

    // Removing "one" moves "two" up to index 0, so the press on remote-bm-0 further down loads
    // host h2. The typed host shows that the cross did not also trigger the row beneath it.
    click(find("remote-bm-x-0"));
    EXPECT_EQ(window_state().form.host, "typed");  // deleted, not loaded
    EXPECT_EQ(window_state().bookmarks.size(), 1u);
    EXPECT_EQ(window_state().status, "bookmark deleted");
    QTest::mousePress(find("remote-bm-0"), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_EQ(window_state().form.host, "h2");
}

TEST_F(RemoteWindowTest, TheBackdropClosesUnsavedTheCloseButtonAndADragStore) {
    open();
    // (5, 5) lies outside the panel, which starts at (80, 60), so the click lands on the backdrop.
    QTest::mouseClick(find("remote-overlay"), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_FALSE(workspace->state().remote_form_open);
    EXPECT_FALSE(find("remote-overlay")->isVisible());
    EXPECT_FALSE(load_app_settings().remote_float);

    open();
    QWidget* bar = find("remote-titlebar");
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(300, 20));
    // The move event is built by hand so that it reports the left button as held during the move.
    QMouseEvent move(QEvent::MouseMove, QPointF(340, 50), bar->mapToGlobal(QPointF(340, 50)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(340, 50));
    settle();
    // The pointer went from (300, 20) to (340, 50), a shift of 40 and 30, so the panel goes from
    // (80, 60) to (120, 90) and keeps its size.
    EXPECT_EQ(load_app_settings().remote_float, (FloatGeom{120, 90, 820, 600}));
    EXPECT_EQ(find("remote-float")->mapTo(find("remote-overlay"), QPoint(0, 0)), QPoint(120, 90));

    click(find("remote-float-close"));
    EXPECT_FALSE(workspace->state().remote_form_open);
}

}  // namespace
}  // namespace tovimar
