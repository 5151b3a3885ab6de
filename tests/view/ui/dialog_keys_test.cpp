// Every dialog and overlay over a pane of three files, driven through the program's own key
// filter in a real workspace window (offscreen): no key reaches the files behind it, and Tab
// walks its controls and wraps.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>

#include "commands/file_commands.h"
#include "commands/opener_commands.h"
#include "commands/overlay_commands.h"
#include "commands/preview_commands.h"
#include "commands/recycle_bin_commands.h"
#include "commands/run_command_commands.h"
#include "commands/search_popup_commands.h"
#include "kit/overlay_focus.h"
#include "kit/overlay_layer.h"
#include "view/ui/keyed_workspace_window.h"
#include "workspace/remote_form.h"
#include "workspace/settings_window.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;

struct DialogCase {
    const char* layer;  // the overlay layer's id
    std::function<void(WorkspaceState&, const fs::path& folder)> open;
    // Enter answers with the dialog's own action (creates, runs, renames, opens its choice).
    bool enter_answers = false;
    // The go-to layer: it takes one key and closes, and its letters go places; only keys it
    // answers with nothing are pressed.
    bool one_key = false;
};

void ask_permanent_delete(WorkspaceState& s, const fs::path& folder) {
    s.confirm_targets = {(folder / "notes.txt").string()};
    s.pending_confirm = PendingConfirm{"Delete permanently", "1 item", "permanent_delete"};
}

void hold_conflicting_paste(WorkspaceState& s, const fs::path& folder) {
    s.paste.pending = PendingPaste{{(folder / "notes.txt").string()}, folder.string(),
                                   {"notes.txt"}, std::nullopt};
}

const std::vector<DialogCase>& dialog_cases() {
    static const std::vector<DialogCase> cases = {
        {"confirm-overlay", ask_permanent_delete},
        {"conflict-overlay", hold_conflicting_paste, true},
        {"bulk-rename-overlay",
         [](WorkspaceState& s, const fs::path&) { open_bulk_rename_prompt(s, note_now()); }, true},
        {"bulk-create-overlay",
         [](WorkspaceState& s, const fs::path&) { open_bulk_create_prompt(s, note_now()); }, true},
        {"opener-overlay", [](WorkspaceState& s, const fs::path&) { open_opener_rules_prompt(s); },
         true},
        {"shell-cmd-overlay",
         [](WorkspaceState& s, const fs::path&) { open_run_command_prompt(s, false); }, true},
        {"pick-overlay", [](WorkspaceState& s, const fs::path&) { open_opener_picker(s); }, true},
        {"palette-overlay", [](WorkspaceState& s, const fs::path&) { toggle_command_palette(s); },
         true},
        {"spotter-overlay", [](WorkspaceState& s, const fs::path&) { open_spotter(s); }, true},
        {"keymap-overlay", [](WorkspaceState& s, const fs::path&) { s.keymap_open = true; }},
        {"whichkey-layer", [](WorkspaceState& s, const fs::path&) { s.goto_prefix_pending = true; },
         false, true},
        {"quick-look-overlay", [](WorkspaceState& s, const fs::path&) { toggle_quick_look(s); }},
        {"trash-overlay", [](WorkspaceState& s, const fs::path&) { open_recycle_bin_overlay(s); }},
        {"remote-overlay",
         [](WorkspaceState& s, const fs::path&) { open_remote_connect_overlay(s, 1440, 900); }},
        {"settings-overlay",
         [](WorkspaceState& s, const fs::path&) { open_settings_window(s, 0, note_now()); }},
        {"search-pop-overlay", [](WorkspaceState& s, const fs::path&) { open_search_popup(s); },
         true},
    };
    return cases;
}

// What the keys must leave alone: the files on disk and what the pane shows of them.
struct Behind {
    std::set<std::string> files;
    std::vector<std::string> selection;
    std::string location;
    std::string sort;
    size_t tabs = 0;
    size_t active_tab = 0;
    bool operator==(const Behind&) const = default;
    friend void PrintTo(const Behind& b, std::ostream* out) {
        *out << "files";
        for (const std::string& f : b.files) *out << " " << f;
        *out << "; selection";
        for (const std::string& p : b.selection) *out << " " << p;
        *out << "; at " << b.location << "; sort " << b.sort << "; tab " << b.active_tab << "/"
             << b.tabs;
    }
};

class DialogKeysFixture : public testing::KeyedWorkspaceWindowTest {
protected:
    void SetUp() override {
        KeyedWorkspaceWindowTest::SetUp();
        start_keyed({"photo.jpg", "notes.txt", "zebra.txt"});
        workspace->update([this](WorkspaceState&) {
            active()->select.cursor = PaneItemRef{tree / "notes.txt", false};
        });
        settle();
    }

    void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : window.get(), key, mods);
        settle();
    }
    void type(const char* text) {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClicks(target ? target : window.get(), text);
        settle();
    }
    Behind behind() const {
        Behind seen;
        for (const auto& entry : fs::directory_iterator(tree.path())) {
            seen.files.insert(entry.path().filename().string());
        }
        const PanePtr pane = active();
        for (const PaneItemRef& item : pane->select.selection) seen.selection.push_back(item.path);
        seen.location = pane->location.current_location;
        seen.sort = std::to_string(int(pane->view.sort_mode)) +
                    (pane->view.ascending ? "+" : "-");
        seen.tabs = state().center_shell->tabs.size();
        seen.active_tab = state().center_shell->active;
        return seen;
    }
    void open(const DialogCase& dialog) {
        workspace->update([&](WorkspaceState& s) { dialog.open(s, tree.path()); });
        settle();
        QTRY_VERIFY2(find(dialog.layer) && find(dialog.layer)->isVisible(), dialog.layer);
    }
};

class DialogKeysTest : public DialogKeysFixture,
                       public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogKeysTest, NoKeyReachesTheFilesBehindIt) {
    const DialogCase& dialog = GetParam();
    const Behind before = behind();
    open(dialog);
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_A, {}},      {Qt::Key_S, {}},  {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_Delete, {}}, {Qt::Key_F2, {}}, {Qt::Key_Space, {}},
    };
    // "r" after the go-to key opens the Recycle Bin and "2" moves to the second pane: the
    // layer's own answers.
    if (!dialog.one_key) {
        keys.insert(keys.begin() + 1, {Qt::Key_R, {}});
        keys.insert(keys.begin() + 3, {Qt::Key_2, {}});
    }
    if (!dialog.enter_answers) keys.push_back({Qt::Key_Return, {}});
    for (const auto& [pressed, mods] : keys) {
        // A key may answer the dialog (Space on its focused button, the go-to layer's one key);
        // the next one meets it again.
        if (!find(dialog.layer)->isVisible()) open(dialog);
        key(pressed, mods);
        EXPECT_EQ(behind(), before) << dialog.layer << ": key " << pressed;
    }
    if (!find(dialog.layer)->isVisible()) open(dialog);
    if (!dialog.one_key) {
        type("spaces renamed.txt");
        EXPECT_EQ(behind(), before) << dialog.layer << ": typed text";
    }
    if (!find(dialog.layer)->isVisible()) open(dialog);
    key(Qt::Key_Escape);
    // Some dialogs fade out before they hide.
    QTRY_VERIFY2(!find(dialog.layer)->isVisible(), dialog.layer);
    EXPECT_EQ(behind(), before) << dialog.layer;
}

// Tab visits every control once and comes back to the first; Shift+Tab walks back.
TEST_P(DialogKeysTest, TabCyclesTheControlsAndWraps) {
    const DialogCase& dialog = GetParam();
    open(dialog);
    auto* layer = find<OverlayLayer>(dialog.layer);
    ASSERT_NE(layer, nullptr);
    if (!step_overlay_focus(*layer, true)) GTEST_SKIP() << dialog.layer << " has no control";
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(layer->isAncestorOf(first));
    std::vector<QWidget*> visited = {first};
    for (int i = 0; i < 64; ++i) {
        key(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(layer->isAncestorOf(now)) << dialog.layer << ": Tab left the dialog";
        if (now == first) break;
        visited.push_back(now);
    }
    EXPECT_EQ(QApplication::focusWidget(), first) << dialog.layer << ": Tab did not wrap";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), visited.back()) << dialog.layer;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, DialogKeysTest, ::testing::ValuesIn(dialog_cases()),
                         [](const ::testing::TestParamInfo<DialogCase>& info) {
                             std::string name = info.param.layer;
                             std::erase(name, '-');
                             return name;
                         });

// The conflict dialog starts on the chosen answer: typing does nothing, Space keeps the answer,
// Tab reaches the apply-all tick (Space toggles it) and Enter applies "Keep both".
TEST_F(DialogKeysFixture, ConflictDialogWorksFromTheKeyboard) {
    open(dialog_cases()[1]);
    QWidget* keep_both = QApplication::focusWidget();
    ASSERT_NE(keep_both, nullptr);
    EXPECT_EQ(state().paste.conflict_choice, PasteConflictChoice::KeepBoth);
    EXPECT_TRUE(find("conflict-overlay")->isAncestorOf(keep_both));
    type("spaces renamed.txt");
    EXPECT_EQ(QApplication::focusWidget(), keep_both);
    EXPECT_EQ(state().paste.conflict_choice, PasteConflictChoice::KeepBoth);
    for (int i = 0; i < 8 && QApplication::focusWidget() != find("conflict-apply-all"); ++i) {
        key(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), find("conflict-apply-all"));
    // Space flips the tick (it starts ticked) and flips it back.
    const bool ticked = state().paste.conflict_apply_all;
    key(Qt::Key_Space);
    EXPECT_NE(state().paste.conflict_apply_all, ticked);
    key(Qt::Key_Space);
    EXPECT_EQ(state().paste.conflict_apply_all, ticked);
    key(Qt::Key_Return);
    QTRY_VERIFY(fs::exists(tree / "notes - Copy.txt"));
    EXPECT_FALSE(state().paste.pending);
    EXPECT_TRUE(fs::exists(tree / "notes.txt"));
    EXPECT_FALSE(fs::exists(tree / "spaces renamed.txt"));
}

// A permanent deletion starts on its safe answer: Enter cancels, nothing is deleted.
TEST_F(DialogKeysFixture, DangerConfirmationEnterGivesTheSafeAnswer) {
    open(dialog_cases()[0]);
    EXPECT_EQ(QApplication::focusWidget(), find("confirm-no"));
    key(Qt::Key_Return);
    EXPECT_FALSE(state().pending_confirm);
    EXPECT_FALSE(find("confirm-overlay")->isVisible());
    EXPECT_TRUE(fs::exists(tree / "notes.txt"));
    EXPECT_EQ(QApplication::focusWidget(), workspace->view()) << "the pane has the keyboard back";
}

// Bulk create names its keys: Enter creates, Shift+Enter breaks the line.
TEST_F(DialogKeysFixture, BulkCreateShowsItsSubmitAndNewLineKeys) {
    open(dialog_cases()[3]);
    EXPECT_TRUE(find("bulk-create-key-submit")->isVisible());
    EXPECT_TRUE(find("bulk-create-key-line")->isVisible());
    type("a/b.txt");
    key(Qt::Key_Return, Qt::ShiftModifier);
    type("c/");
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type("c/");
    EXPECT_EQ(state().bulk_create_text, "a/b.txt\nc/");
    key(Qt::Key_Return);
    QTRY_VERIFY(fs::is_regular_file(tree / "a/b.txt") && fs::is_directory(tree / "c"));
}

}  // namespace
}  // namespace tovimar
