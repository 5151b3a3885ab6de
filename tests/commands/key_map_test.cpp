/*
 * Checks how a keystroke and a context path together pick an action. The maps are built from the
 * built-in hint rows, from those plus rows a test appends, or by load_key_map on a temporary data
 * folder. Each check parses a keystroke from text and resolves it against a path, where an Input
 * or Dialog element can hold back bindings that work in a plain pane. Rows that cannot be parsed
 * do not stop the build; they are listed in rejected().
 */
#include "commands/key_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

// Context paths run from the outermost element inwards. With Input at the end, j and backspace
// resolve to nothing, while ctrl-f and f2 still do.
const std::vector<std::string> pane = {"Workspace", "Pane"};
const std::vector<std::string> input = {"Workspace", "Input"};

TEST(KeyMapResolve, ContextsOfTheDefaultMap) {
    const KeyMap map = build_key_map(builtin_key_hints());
    EXPECT_TRUE(map.rejected().empty());
    // Holds a pointer to the path, so the vectors named in the table must outlive it.
    struct Case {
        const char* keystroke;
        const std::vector<std::string>* path;
        std::optional<Action> expected;
    };
    // With an empty path j still resolves, so its binding depends on Input being absent and not on
    // Pane being present.
    const std::vector<std::string> none;
    const Case cases[] = {
        {"j", &pane, Action::ArrowNextFile},
        {"j", &input, std::nullopt},
        {"j", &none, Action::ArrowNextFile},
        {"ctrl-f", &pane, Action::FocusFind},
        {"ctrl-f", &input, Action::FocusFind},
        {"backspace", &pane, Action::NavBack},
        {"backspace", &input, std::nullopt},
        {"shift-escape", &input, Action::DockToggleZoom},
        {"f2", &input, Action::RenameFile},
        {":", &pane, Action::WiredRunShellBlock},
        {"shift-;", &pane, Action::WiredRunShellBlock},
        {";", &pane, Action::WiredRunShell},
        {"{", &pane, Action::TabSwapPrev},
        {"}", &pane, Action::TabSwapNext},
        {"?", &pane, Action::FocusFindNeedle},
        {"_", &pane, Action::RelSymlinkSelection},
        {"D", &pane, Action::WhichKeyShiftD},
        {"shift-a", &pane, Action::BulkCreatePrompt},
        {"alt-3", &pane, Action::SwitchTabAlt3},
        {"ctrl-shift-alt-c", &input, Action::CopyParentPath},
        {"ctrl-g", &pane, Action::WiredFind},
        {"ctrl-g", &input, Action::WiredFind},
        {"ctrl-q", &pane, std::nullopt},
        // The imported "u" and "i" come later than the defaults but bind the same actions.
        {"u", &pane, Action::NavBack},
    };
    for (const Case& c : cases) {
        // The parse result is dereferenced unchecked, so every keystroke in the table has to be
        // valid notation.
        EXPECT_EQ(map.resolve(*parse_keystroke(c.keystroke), *c.path), c.expected) << c.keystroke;
    }
}

// Behind a shown dialog only Enter and Esc resolve, to their overlay orders; every other key,
// whatever its context, is dropped.
TEST(KeyMapResolve, ADialogOnThePathLetOnlyTheOverlayOrdersThrough) {
    const KeyMap map = build_key_map(builtin_key_hints());
    const std::vector<std::string> dialog = {"Workspace", "Dialog", "Pane"};
    const std::vector<std::string> dialog_input = {"Workspace", "Dialog", "Input"};
    // The test above resolves f2 and backspace in a plain pane, so getting nothing here comes from
    // the Dialog element. Both paths are tried, since a text input inside the dialog must not
    // reopen a binding.
    for (const char* stroke : {"a", "r", "s", "2", "ctrl-a", "delete", "f2", "space", "ctrl-w",
                               "ctrl-t", "alt-left", "ctrl-shift-o", "ctrl-p", "backspace", "tab"}) {
        EXPECT_EQ(map.resolve(*parse_keystroke(stroke), dialog), std::nullopt) << stroke;
        EXPECT_EQ(map.resolve(*parse_keystroke(stroke), dialog_input), std::nullopt) << stroke;
    }
    EXPECT_EQ(map.resolve(*parse_keystroke("enter"), dialog), Action::OpenSelected);
    EXPECT_EQ(map.resolve(*parse_keystroke("escape"), dialog), Action::EscapeOverlay);
    EXPECT_EQ(map.resolve(*parse_keystroke("escape"), dialog_input), Action::EscapeOverlay);
    // A text input keeps its own Enter.
    EXPECT_EQ(map.resolve(*parse_keystroke("enter"), dialog_input), std::nullopt);
    // An overlay's own keys: quick look steps through the items and closes on its toggle.
    const std::vector<std::string> quick_look = {"Workspace", "Dialog", "QuickLook"};
    // The element after Dialog names the overlay, and that overlay's own keys are let through
    // again; ctrl-a is not among them.
    EXPECT_EQ(map.resolve(*parse_keystroke("j"), quick_look), Action::ArrowNextFile);
    EXPECT_EQ(map.resolve(*parse_keystroke("up"), quick_look), Action::ArrowPrevFile);
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-shift-p"), quick_look), Action::ToggleQuickLook);
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-a"), quick_look), std::nullopt);
    const std::vector<std::string> palette = {"Workspace", "Dialog", "Palette", "Input"};
    // The palette's toggle resolves although a text input has the focus. Quick look's toggle does
    // not, so an overlay's keys count only inside that overlay.
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-p"), palette), Action::ToggleCommandPalette);
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-shift-p"), palette), std::nullopt);
}

TEST(KeyMapResolve, LaterBindingWinsAndUnparsableRowsAreLeftOut) {
    std::vector<KeyHint> rows = builtin_key_hints();
    // Read as ctrl-g. The row wins over the earlier one in a pane, but an input keeps the earlier
    // WiredFind: a later row overrides only where its own context applies.
    rows.push_back({"<C-g>", "search", ""});
    rows.push_back({"z", "search", ""});
    // Only the first prefix is rewritten, giving "ctrl-s-x". The "s-" is not a modifier in the
    // notation, so the row ends up in rejected() under that rewritten text.
    rows.push_back({"c-s-x", "search", ""});
    // A capital letter is the same keystroke as shift plus the small one, so this row takes
    // shift-d from the default map.
    rows.push_back({"D", "cd", ""});
    const KeyMap map = build_key_map(rows);
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-g"), pane), Action::WiredSearch);
    EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-g"), input), Action::WiredFind);
    EXPECT_EQ(map.resolve(*parse_keystroke("z"), pane), Action::WiredSearch);
    EXPECT_EQ(map.resolve(*parse_keystroke("shift-d"), pane), Action::WiredCd);
    ASSERT_EQ(map.rejected().size(), 1u);
    EXPECT_EQ(map.rejected()[0].keystroke, "ctrl-s-x");
    EXPECT_EQ(map.bindings().size(), 96u + 10u + 2u);
}

TEST(KeyMapResolve, WithoutKeymapFileTheDataFolderGivesDefaultsAndTenImports) {
    // Has to be alive before load_key_map runs, so that the map comes from this folder.
    testing::TempDataDir data;
    const KeyMap map = load_key_map();
    // The 96 and 10 of the sum in the test above. A built-in row added or removed changes both
    // numbers.
    EXPECT_EQ(map.bindings().size(), 106u);
    EXPECT_EQ(map.resolve(*parse_keystroke("f"), pane), Action::WiredSearch);
    EXPECT_EQ(map.resolve(*parse_keystroke("g"), pane), Action::WiredCd);
    EXPECT_EQ(map.resolve(*parse_keystroke("f"), input), std::nullopt);
}

}  // namespace
}  // namespace tovimar
