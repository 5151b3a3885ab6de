// The go-to card, the spotter, the keymap, bulk rename and bulk create in a real workspace
// window (offscreen), reached through the program's own key filter, found by id.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <filesystem>
#include <set>

#include "commands/action_dispatcher.h"
#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/installed_keys.h"
#include "commands/key_map.h"
#include "commands/ui/key_event_filter.h"
#include "data/translation.h"
#include "kit/kit_button.h"
#include "kit/overlay_layer.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "support/temp_dir.h"
#include "view/ui/keyed_workspace_window.h"
#include "workspace/ui/workspace_handlers.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

// Every test begins in a temp folder holding photo.jpg, notes.txt and README, with the focus in
// the workspace view. Tests open an overlay by key press or by changing the state, then compare
// the widgets found by id with the state behind them.
class KeyOverlaysTest : public testing::KeyedWorkspaceWindowTest {
protected:
    // The base SetUp runs first because start_keyed needs the window and the workspace to exist.
    void SetUp() override {
        KeyedWorkspaceWindowTest::SetUp();
        start_keyed({"photo.jpg", "notes.txt", "README"});
    }
    // The keyed TearDown only unhooks the key filter and does not go on to its own base, so
    // WorkspaceWindowTest::TearDown is called by hand. The language goes back to column 0 in
    // between, since the first test switches it to 3 and the setting is not held by the fixture.
    void TearDown() override {
        KeyedWorkspaceWindowTest::TearDown();
        set_language_column(0);
        WorkspaceWindowTest::TearDown();
    }

    // Sends the key to whichever widget has the focus at that moment, so something must be
    // focused. The event passes the filter on the application before the widget gets it, which
    // lets key bindings answer first.
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        settle();
    }
    // Rows a list dropped are deleted later; gone, for `find`.
    void drop_old_rows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Top-left corner in window coordinates, so widgets with different parents can be compared.
    // The id must exist, as the result of the lookup is used unchecked.
    QPoint at(const char* id) const {
        return find(id)->mapTo(window.get(), find(id)->rect().topLeft());
    }
};

TEST_F(KeyOverlaysTest, WhichKeyCardSitsAtTheBottomInFourRowsOfThree) {
    set_language_column(3);
    key(Qt::Key_G);
    ASSERT_TRUE(state().goto_prefix_pending);
    QWidget* panel = find("whichkey-panel");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), 720);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: the card's lower edge
    // lies 40 px above the bottom of its layer.
    EXPECT_EQ(panel->geometry().bottom() + 1, find("whichkey-layer")->height() - 40);
    std::set<int> rows;
    std::set<int> columns;
    // Twelve cells are reduced to their distinct positions: 4 different y and 3 different x make
    // four rows of three.
    for (int i = 0; i < 12; ++i) {
        const QPoint cell = at(qPrintable(QString("whichkey-entry-%1").arg(i)));
        rows.insert(cell.y());
        columns.insert(cell.x());
    }
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(columns.size(), 3u);
    EXPECT_EQ(at("whichkey-entry-3").y(), at("whichkey-entry-4").y() - 0);
    // Entries run along a row before going down: 0 to 2 fill the first row, so 3 is the first one
    // lower.
    EXPECT_GT(at("whichkey-entry-3").y(), at("whichkey-entry-2").y());

    click(panel);  // inside: still waiting
    EXPECT_TRUE(state().goto_prefix_pending);
    // A point in the layer's corner lies outside the card, and a click there drops the pending "g"
    // and hides the card.
    click(find("whichkey-layer"), QPoint(5, 5));
    EXPECT_FALSE(state().goto_prefix_pending);
    EXPECT_FALSE(find("whichkey-layer")->isVisible());

    // Moved by its header, it stays moved at the next "g".
    workspace->update([](WorkspaceState& s) { s.overlay_moves.offsets["whichkey-layer"] = {30, -20}; });
    // Read while the card is hidden, so this is still the place without the offset; the next "g"
    // must show it 30 px further right and 20 px higher.
    const QPoint before = panel->pos();
    key(Qt::Key_G);
    EXPECT_EQ(panel->pos(), before + QPoint(30, -20));
    key(Qt::Key_H);  // the second key goes home and ends the wait
    EXPECT_FALSE(state().goto_prefix_pending);
    EXPECT_FALSE(find("whichkey-layer")->isVisible());
}

TEST_F(KeyOverlaysTest, SpotterDrawsSixteenRowsMarksMatchesAndOpens) {
    // The query holds a "_", which the temp folder's random name (itself a frecent match
    // when it holds the query) never does.
    for (int i = 0; i < 20; ++i) tree.write("ab_ab_" + std::to_string(i) + "/x", "");
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(state().spotter_open);
    QWidget* panel = find("spotter-panel");
    EXPECT_EQ(panel->width(), 640);
    EXPECT_EQ(at("spotter-panel").y(), 72);
    auto* input = find<QLineEdit>("spotter_input");
    ASSERT_TRUE(input->hasFocus());
    // The source arrives some time after the spotter opens, so typing waits for it.
    QTRY_VERIFY(state().spotter_source.has_value());
    QTest::keyClicks(input, "AB_");
    settle();
    // Twenty folders match, but the list stops at sixteen: item 15 is the last and item 16 is not
    // built.
    ASSERT_NE(find("spotter-item-15"), nullptr);
    EXPECT_EQ(find("spotter-item-16"), nullptr);
    // Matching ignores case and marks every occurrence: "AB_" is found twice in a name such as
    // "ab_ab_7", which gives two spans.
    const QString name = find("spotter-item-0")->findChild<QLabel*>("spotter-name")->text();
    EXPECT_EQ(name.count("<span"), 2) << name.toStdString();
    key(Qt::Key_Down);
    EXPECT_EQ(state().spotter_selected, 1u);
    key(Qt::Key_Return);
    EXPECT_FALSE(state().spotter_open);
    // Only the shared prefix is compared, because the test does not fix which of the twenty
    // folders comes second.
    EXPECT_TRUE(active()->location.current_location.starts_with(tree / "ab_ab_"));
}

TEST_F(KeyOverlaysTest, KeymapNarrowsByScopeSearchAndGroup) {
    workspace->update([](WorkspaceState& s) { s.keymap_open = true; });
    settle();
    EXPECT_EQ(find("keymap-panel")->size(), QSize(800, 560));
    EXPECT_NE(find("keymap-row-21"), nullptr);
    // The list held at least 22 rows before; under scope 2 row 18 must be gone. The dropped rows
    // have to be really deleted first, or the lookup by id would still find them.
    click(find("seg-keymap-scope-2"));
    drop_old_rows();
    EXPECT_EQ(state().keymap_scope, 2u);
    EXPECT_EQ(find("keymap-row-18"), nullptr);
    QTest::keyClicks(find<QLineEdit>("keymap_filter_input"), "copy");
    settle();
    drop_old_rows();
    ASSERT_NE(find("keymap-row-0"), nullptr);
    EXPECT_EQ(find("keymap-row-1"), nullptr);
    key(Qt::Key_Return);  // Enter does nothing here
    EXPECT_TRUE(state().keymap_open);
    // The search is emptied before a group is chosen, so the single row left afterwards is not
    // owed to "copy".
    find<QLineEdit>("keymap_filter_input")->clear();
    click(find("keymap-cat-8"));
    drop_old_rows();
    EXPECT_EQ(state().keymap_group, 8u);
    ASSERT_NE(find("keymap-row-0"), nullptr);
    EXPECT_EQ(find("keymap-row-1"), nullptr);
    click(find("keymap-close-btn"));
    EXPECT_FALSE(state().keymap_open);
}

TEST_F(KeyOverlaysTest, BulkRenamePreviewsFollowTheTemplateAndApplyRenames) {
    workspace->update([](WorkspaceState& s) { open_bulk_rename_prompt(s, note_now()); });
    settle();
    EXPECT_EQ(find("bulk-rename-panel")->size(), QSize(720, 560));
    // The selection is made with the dialog already open, so the preview has to follow it and grow
    // to three rows.
    workspace->update([this](WorkspaceState&) { select_all_entries(*active()); });
    settle();
    auto* table = find<QListView>("bulk-preview-table");
    ASSERT_EQ(table->model()->rowCount(), 3);
    auto* input = find<QLineEdit>("bulk_rename_input");
    ASSERT_TRUE(input->hasFocus());
    // Selecting the whole text makes the typing replace the template that was there instead of
    // adding to it.
    input->selectAll();
    QTest::keyClicks(input, "same");
    settle();
    // The token button inserts its placeholder after the typed text, and the state and the input
    // must agree on the result.
    click(find("bulk-tok-2"));
    EXPECT_EQ(state().bulk_rename_template, "same{ext}");
    EXPECT_EQ(input->text(), "same{ext}");
    EXPECT_EQ(find<QLabel>("bulk-summary")->text(), "3 renames \u00b7 0 conflicts");
    // Without a placeholder all three files aim at the name "same". The summary calls that 1
    // conflict, so it does not count each file involved; the third row carries the conflict flag
    // in its UserRole + 2 data.
    input->setText("same");
    settle();
    EXPECT_EQ(find<QLabel>("bulk-summary")->text(), "3 renames \u00b7 1 conflict");
    EXPECT_TRUE(table->model()->index(2, 0).data(Qt::UserRole + 2).toBool());
    input->setText("{stem}_{i}.{ext}");
    settle();
    // The row's id is read from the model's data, not looked up as a widget.
    EXPECT_EQ(table->model()->index(0, 0).data(Qt::UserRole).toString(), "bulk-row-0");
    QTest::keyClick(input, Qt::Key_Return);
    settle();
    EXPECT_FALSE(state().bulk_rename_open);
    // README has no extension, so {ext} adds nothing and the dot typed in the template remains:
    // "README_1.". The dialog closes before the rename is known to be on disk, hence the wait.
    QTRY_VERIFY(fs::exists(tree / "README_1."));
}

TEST_F(KeyOverlaysTest, BulkRenameWithNothingSelectedStaysOpen) {
    // The folder exists first: a missing one leaves the pane, and its cursor row, where it was.
    fs::create_directory(tree / "empty");
    workspace->update([this](WorkspaceState& s) {
        navigate_pane(*active(), tree / "empty");
        open_bulk_rename_prompt(s, note_now());
    });
    settle();
    // The pane arrives in the empty folder later than the update, and Apply must not be pressed
    // while it still shows the old one.
    QTRY_VERIFY(active()->location.current_location.find("empty") != std::string::npos);
    EXPECT_TRUE(find("bulk-rename-panel")->isVisible());
    // With no file to act on, Apply leaves the dialog open and puts the reason in the status
    // message.
    click(find("bulk-apply"));
    EXPECT_TRUE(state().bulk_rename_open);
    EXPECT_EQ(state().notes.status_message(), "no file selected");
}

TEST_F(KeyOverlaysTest, BulkCreateTypesLinesThroughTheWorkspaceAndCreates) {
    key(Qt::Key_A, Qt::ShiftModifier);
    ASSERT_TRUE(state().bulk_create_open);
    EXPECT_EQ(find("bulk-create-panel")->width(), 480);
    EXPECT_EQ(find<KitButton>("bulk-create-ok")->text(), "Create");
    QTest::keyClicks(QApplication::focusWidget(), "docs/");
    // Shift+Enter starts a new line, while plain Enter, used further down, creates the entries.
    key(Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), "notes.txt");
    settle();
    EXPECT_EQ(state().bulk_create_text, "docs/\nnotes.txt");
    EXPECT_EQ(find<QLabel>("bulk-create-status-0")->text(), "new folder");
    // notes.txt is there from SetUp, so a free name is offered, with the suffix behind the
    // extension. "docs/" counts as a folder because of its trailing slash.
    EXPECT_EQ(find<QLabel>("bulk-create-status-1")->text(), "exists \u2192 notes.txt_1");
    EXPECT_EQ(find<KitButton>("bulk-create-ok")->text(), "Create 2");
    click(find("seg-bulk-kind-1"));
    EXPECT_TRUE(state().bulk_create_folders);
    // Back to files before Enter, so that notes.txt_1 is made as a regular file; docs is still a
    // folder through its slash.
    click(find("seg-bulk-kind-0"));
    key(Qt::Key_Return);
    EXPECT_FALSE(state().bulk_create_open);
    EXPECT_TRUE(fs::is_directory(tree / "docs"));
    EXPECT_TRUE(fs::is_regular_file(tree / "notes.txt_1"));
}

}  // namespace
}  // namespace tovimar
