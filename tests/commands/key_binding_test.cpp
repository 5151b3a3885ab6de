/*
 * Pins the table of default key bindings row by row: the key text, the action name and the context
 * it applies in. The expected rows are written out as plain text and compared by position with
 * default_key_bindings(), so adding, removing or moving a default means making the same change
 * here. Each key text is also run through the keystroke parser.
 */
#include "commands/key_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/keystroke.h"

namespace tovimar {
namespace {

// Holds the expected values as text instead of action and context enums, so the test also covers
// the conversion of both to their names.
struct Row {
    std::string keystroke;
    std::string action;
    std::string context;
};

// Builds 76 written rows, then 9 digit rows, 9 alt-digit rows and 2 closing rows, 96 in total. The
// order counts: the digits take rows 77 to 85, alt-digits 86 to 94, and the last two are 95 and
// 96. Keys that type a character by themselves, such as "h", ";" or "space", have the context
// "!Input", while many chords have an empty one. Some actions appear under several keys, for
// example NavBack for alt-left, backspace and u.
std::vector<Row> expected_defaults() {
    std::vector<Row> rows = {
        {"shift-escape", "dock::ToggleZoom", ""},
        {"ctrl-w", "story::WiredCloseTabChord", ""},
        {"ctrl-p", "story::ToggleCommandPalette", ""},
        {"ctrl-a", "story::SelectAllFiles", "!Input"},
        {"ctrl-c", "story::CopyFiles", "!Input"},
        {"ctrl-x", "story::CutFiles", "!Input"},
        {"ctrl-v", "story::PasteFiles", "!Input"},
        {"delete", "story::DeleteFiles", "!Input"},
        {"shift-delete", "story::PermanentDeleteFiles", "!Input"},
        {"f2", "story::RenameFile", ""},
        {"enter", "story::OpenSelected", "!Input"},
        {"ctrl-f", "story::FocusFind", ""},
        {"ctrl-f", "story::FocusFind", "Input"},
        {"ctrl-z", "story::UndoEdit", ""},
        {"ctrl-y", "story::RedoEdit", ""},
        {"h", "story::LeaveDir", "!Input"},
        {"l", "story::EnterOrOpen", "!Input"},
        {"j", "story::ArrowNextFile", "!Input"},
        {"k", "story::ArrowPrevFile", "!Input"},
        {"escape", "story::EscapeOverlay", ""},
        {"alt-left", "story::NavBack", ""},
        {"backspace", "story::NavBack", "!Input"},
        {"alt-right", "story::NavForward", ""},
        {"ctrl-shift-o", "story::ToggleSpotter", ""},
        {";", "story::WiredRunShell", "!Input"},
        {"shift-;", "story::WiredRunShellBlock", "!Input"},
        {"y", "story::WiredYank", "!Input"},
        {"x", "story::WiredYankCut", "!Input"},
        {"p", "story::WiredPaste", "!Input"},
        {"d", "story::WiredRemove", "!Input"},
        {"r", "story::WiredRename", "!Input"},
        {"o", "story::WiredOpen", "!Input"},
        {"q", "story::WiredCloseTab", "!Input"},
        {"u", "story::NavBack", "!Input"},
        {"i", "story::NavForward", "!Input"},
        {"t", "story::WiredNewTab", "!Input"},
        {"ctrl-t", "story::WiredNewTabChord", ""},
        {"a", "story::WiredSelectAll", "!Input"},
        {"shift-r", "story::WiredRefresh", "!Input"},
        {".", "story::WiredToggleHidden", "!Input"},
        {"/", "story::WiredFind", "!Input"},
        {"ctrl-g", "story::WiredFind", ""},
        {"f", "story::WiredSearch", "!Input"},
        {"g", "story::WiredCd", "!Input"},
        {"c", "story::WhichKeyC", "!Input"},
        {"e", "story::WhichKeyE", "!Input"},
        {"shift-d", "story::WhichKeyShiftD", "!Input"},
        {"s", "story::WiredSort", "!Input"},
        {"v", "story::WiredToggleVisual", "!Input"},
        {"space", "story::WiredToggleSelect", "!Input"},
        {"ctrl-shift-t", "story::ToggleTasksOverlay", ""},
        {"ctrl-shift-r", "story::ReloadYaziConfig", ""},
        {"[", "story::PreviewPagePrev", "!Input"},
        {"]", "story::PreviewPageNext", "!Input"},
        {"ctrl-shift-c", "story::CopyFullPath", ""},
        {"ctrl-shift-alt-c", "story::CopyParentPath", ""},
        {"ctrl-shift-n", "story::CopyFileName", ""},
        {"ctrl-shift-u", "story::CopyFileUrl", ""},
        {"{", "story::TabSwapPrev", "!Input"},
        {"}", "story::TabSwapNext", "!Input"},
        {"ctrl-shift-pageup", "story::TabSwapPrevChord", ""},
        {"ctrl-shift-pagedown", "story::TabSwapNextChord", ""},
        {"up", "story::ArrowPrevFile", "!Input"},
        {"down", "story::ArrowNextFile", "!Input"},
        {"shift-up", "story::ShiftArrowPrevFile", "!Input"},
        {"shift-down", "story::ShiftArrowNextFile", "!Input"},
        {"n", "story::FindNextMatch", "!Input"},
        {"shift-n", "story::FindPrevMatch", "!Input"},
        {"f3", "story::FindNextMatchF3", ""},
        {"shift-f3", "story::FindPrevMatchF3", ""},
        {"?", "story::FocusFindNeedle", "!Input"},
        {"shift-a", "story::BulkCreatePrompt", "!Input"},
        {"ctrl-shift-e", "story::ExtractArchive", ""},
        {"ctrl-shift-b", "story::EmptyRecycleBin", ""},
        {"_", "story::RelSymlinkSelection", "!Input"},
        {"f1", "story::ToggleHelpOverlay", ""},
    };
    // The digit is part of both the key and the action name, so "3" pairs with SwitchTab3. The alt
    // rows below use separate SwitchTabAlt actions, not the same ones under a second key.
    for (int n = 1; n <= 9; ++n) {
        rows.push_back({std::to_string(n), "story::SwitchTab" + std::to_string(n), "!Input"});
    }
    for (int n = 1; n <= 9; ++n) {
        rows.push_back(
            {"alt-" + std::to_string(n), "story::SwitchTabAlt" + std::to_string(n), "!Input"});
    }
    // These two rows come after the generated ones because the table has them at its end; moving
    // them up would shift the digit rows and fail the comparison by position.
    rows.push_back({"ctrl-shift-p", "story::ToggleQuickLook", ""});
    rows.push_back({"z", "story::ZoxideJump", "!Input"});
    return rows;
}

TEST(KeyBindingDefaults, NinetySixRowsInTableOrderAndEveryTextParses) {
    const std::vector<KeyBindingRow>& defaults = default_key_bindings();
    const std::vector<Row> expected = expected_defaults();
    // The first check guards the expected list itself against an accidental edit. The second has
    // to stop the test on a mismatch, because the loop indexes defaults up to the size of expected
    // and would read past its end if the table were shorter.
    ASSERT_EQ(expected.size(), 96u);
    ASSERT_EQ(defaults.size(), expected.size());
    int ctrl_f = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Rows are numbered from 1 in failure messages, so "row 77" is index 76, the first digit
        // row.
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(defaults[i].keystroke, expected[i].keystroke);
        EXPECT_EQ(action_name(defaults[i].action), expected[i].action);
        EXPECT_EQ(key_context_text(defaults[i].context), expected[i].context);
        // A binding whose text does not parse could not be matched to a key press, yet it would
        // pass the plain text comparison above.
        EXPECT_TRUE(parse_keystroke(defaults[i].keystroke));
        // The comparison yields 0 or 1, so the sum counts the rows bound to ctrl-f.
        ctrl_f += defaults[i].keystroke == "ctrl-f";
    }
    // ctrl-f is listed twice with the same action, once with an empty context and once with
    // "Input". Both rows are expected, so a cleanup that drops repeated keys would fail here.
    EXPECT_EQ(ctrl_f, 2);
}

}  // namespace
}  // namespace tovimar
