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
#include "view/ui/workspace_window.h"
#include "workspace/ui/workspace_handlers.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

class KeyOverlaysTest : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        WorkspaceWindowTest::SetUp();
        for (const char* name : {"photo.jpg", "notes.txt", "README"}) tree.write(name, "x");
        window->setProperty(key_context_property, "Workspace");
        install_workspace_handlers(*workspace, dispatcher);
        install_keys({build_key_map(builtin_key_hints()), builtin_key_hints()});
        filter = std::make_unique<KeyEventFilter>(installed_keys().key_map, dispatcher);
        qApp->installEventFilter(filter.get());
        workspace->update([this](WorkspaceState&) {
            if (PanePtr pane = active()) navigate_pane(*pane, tree.path());
        });
        QTRY_VERIFY(active() && active()->listing.rows.size() == 3);
        workspace->view()->setFocus();
    }
    void TearDown() override {
        qApp->removeEventFilter(filter.get());
        set_language_column(0);
    }

    PanePtr active() const { return active_pane_entity(workspace->state()); }
    const WorkspaceState& state() const { return workspace->state(); }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        settle();
    }
    QPoint at(const char* id) const {
        return find(id)->mapTo(window.get(), find(id)->rect().topLeft());
    }

    testing::TempDir tree;
    ActionDispatcher dispatcher;
    std::unique_ptr<KeyEventFilter> filter;
};

TEST_F(KeyOverlaysTest, BulkRenamePreviewsFollowTheTemplateAndApplyRenames) {
    workspace->update([](WorkspaceState& s) { open_bulk_rename_prompt(s, note_now()); });
    settle();
    EXPECT_EQ(find("bulk-rename-panel")->size(), QSize(720, 560));
    workspace->update([this](WorkspaceState&) { select_all_entries(*active()); });
    settle();
    auto* table = find<QListView>("bulk-preview-table");
    ASSERT_EQ(table->model()->rowCount(), 3);
    auto* input = find<QLineEdit>("bulk_rename_input");
    ASSERT_TRUE(input->hasFocus());
    input->selectAll();
    QTest::keyClicks(input, "same");
    settle();
    click(find("bulk-tok-2"));
    EXPECT_EQ(state().bulk_rename_template, "same{ext}");
    EXPECT_EQ(input->text(), "same{ext}");
    EXPECT_EQ(find<QLabel>("bulk-summary")->text(), "3 renames \u00b7 0 conflicts");
    input->setText("same");
    settle();
    EXPECT_EQ(find<QLabel>("bulk-summary")->text(), "3 renames \u00b7 1 conflicts");
    EXPECT_TRUE(table->model()->index(2, 0).data(Qt::UserRole + 2).toBool());
    input->setText("{stem}_{i}.{ext}");
    settle();
    EXPECT_EQ(table->model()->index(0, 0).data(Qt::UserRole).toString(), "bulk-row-0");
    QTest::keyClick(input, Qt::Key_Return);
    settle();
    EXPECT_FALSE(state().bulk_rename_open);
    QTRY_VERIFY(fs::exists(tree / "README_1."));
}

TEST_F(KeyOverlaysTest, BulkRenameWithNothingSelectedStaysOpen) {
    workspace->update([this](WorkspaceState& s) {
        navigate_pane(*active(), tree / "empty");
        open_bulk_rename_prompt(s, note_now());
    });
    fs::create_directory(tree / "empty");
    settle();
    EXPECT_TRUE(find("bulk-rename-panel")->isVisible());
    click(find("bulk-apply"));
    EXPECT_TRUE(state().bulk_rename_open);
    EXPECT_EQ(state().notes.status_message(), "no file selected");
}

}  // namespace
}  // namespace tovimar
