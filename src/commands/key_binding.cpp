/*
 * Supplies the built-in key table and the text form of a key context. The table is built once, on
 * the first call, and then shared as a constant; `build_key_map` copies it before it drops or adds
 * rows. Keystrokes stay plain text here and are parsed only when a `KeyMap` is made from them, so
 * a misspelled one compiles and ends up in `KeyMap::rejected`.
 */
#include "commands/key_binding.h"

namespace tovimar {

// The switch has no default label, so a compiler that checks switches over enums can point here
// when a context is added.
std::string_view key_context_text(KeyContext context) {
    switch (context) {
        case KeyContext::not_input:
            return "!Input";
        case KeyContext::input:
            return "Input";
        case KeyContext::any:
            break;
    }
    return "";
}

const std::vector<KeyBindingRow>& default_key_bindings() {
    using enum Action;
    constexpr KeyContext any = KeyContext::any;
    constexpr KeyContext text_off = KeyContext::not_input;
    // The lambda runs during the initialisation of the static and never again, so capturing the
    // locals by reference is sound: they are alive for that one call.
    static const std::vector<KeyBindingRow> rows = [&] {
        // `KeyMap::resolve` searches from the end, so among rows with the same keystroke a later
        // one wins where its context holds. The context decides what happens while the user types:
        // with a text input on the focus path the "h" row does not hold and resolves to nothing,
        // but "ctrl-w" is bound with `any` and still runs. Give a new binding on a plain character
        // `text_off`, or it will match inside text inputs too. Shifted characters may be written
        // either way: "?" parses to the same keystroke as "shift-/".
        std::vector<KeyBindingRow> list = {
            {"shift-escape", DockToggleZoom, any},
            {"ctrl-w", WiredCloseTabChord, any},
            {"ctrl-p", ToggleCommandPalette, any},
            {"ctrl-a", SelectAllFiles, text_off},
            {"ctrl-c", CopyFiles, text_off},
            {"ctrl-x", CutFiles, text_off},
            {"ctrl-v", PasteFiles, text_off},
            {"delete", DeleteFiles, text_off},
            {"shift-delete", PermanentDeleteFiles, text_off},
            {"f2", RenameFile, any},
            {"enter", OpenSelected, text_off},
            {"ctrl-f", FocusFind, any},
            {"ctrl-f", FocusFind, KeyContext::input},
            {"ctrl-z", UndoEdit, any},
            {"ctrl-y", RedoEdit, any},
            {"h", LeaveDir, text_off},
            {"l", EnterOrOpen, text_off},
            {"j", ArrowNextFile, text_off},
            {"k", ArrowPrevFile, text_off},
            {"escape", EscapeOverlay, any},
            {"alt-left", NavBack, any},
            {"backspace", NavBack, text_off},
            {"alt-right", NavForward, any},
            {"ctrl-shift-o", ToggleSpotter, any},
            {";", WiredRunShell, text_off},
            {"shift-;", WiredRunShellBlock, text_off},
            {"y", WiredYank, text_off},
            {"x", WiredYankCut, text_off},
            {"p", WiredPaste, text_off},
            {"d", WiredRemove, text_off},
            {"r", WiredRename, text_off},
            {"o", WiredOpen, text_off},
            {"q", WiredCloseTab, text_off},
            {"u", NavBack, text_off},
            {"i", NavForward, text_off},
            {"t", WiredNewTab, text_off},
            {"ctrl-t", WiredNewTabChord, any},
            {"a", WiredSelectAll, text_off},
            {"shift-r", WiredRefresh, text_off},
            {".", WiredToggleHidden, text_off},
            {"/", WiredFind, text_off},
            {"ctrl-g", WiredFind, any},
            {"f", WiredSearch, text_off},
            {"g", WiredCd, text_off},
            {"c", WhichKeyC, text_off},
            {"e", WhichKeyE, text_off},
            {"shift-d", WhichKeyShiftD, text_off},
            {"s", WiredSort, text_off},
            {"v", WiredToggleVisual, text_off},
            {"space", WiredToggleSelect, text_off},
            {"ctrl-shift-t", ToggleTasksOverlay, any},
            {"ctrl-shift-r", ReloadYaziConfig, any},
            {"[", PreviewPagePrev, text_off},
            {"]", PreviewPageNext, text_off},
            {"ctrl-shift-c", CopyFullPath, any},
            {"ctrl-shift-alt-c", CopyParentPath, any},
            {"ctrl-shift-n", CopyFileName, any},
            {"ctrl-shift-u", CopyFileUrl, any},
            {"{", TabSwapPrev, text_off},
            {"}", TabSwapNext, text_off},
            {"ctrl-shift-pageup", TabSwapPrevChord, any},
            {"ctrl-shift-pagedown", TabSwapNextChord, any},
            {"up", ArrowPrevFile, text_off},
            {"down", ArrowNextFile, text_off},
            {"shift-up", ShiftArrowPrevFile, text_off},
            {"shift-down", ShiftArrowNextFile, text_off},
            {"n", FindNextMatch, text_off},
            {"shift-n", FindPrevMatch, text_off},
            {"f3", FindNextMatchF3, any},
            {"shift-f3", FindPrevMatchF3, any},
            {"?", FocusFindNeedle, text_off},
            {"shift-a", BulkCreatePrompt, text_off},
            {"ctrl-shift-e", ExtractArchive, any},
            {"ctrl-shift-b", EmptyRecycleBin, any},
            {"_", RelSymlinkSelection, text_off},
            {"f1", ToggleHelpOverlay, any},
        };
        // The position in both arrays is the tab number less one, so the order of the entries
        // matters and each array needs nine of them for the loops below.
        constexpr Action tabs[] = {SwitchTab1, SwitchTab2, SwitchTab3, SwitchTab4, SwitchTab5,
                                   SwitchTab6, SwitchTab7, SwitchTab8, SwitchTab9};
        constexpr Action alt_tabs[] = {SwitchTabAlt1, SwitchTabAlt2, SwitchTabAlt3,
                                       SwitchTabAlt4, SwitchTabAlt5, SwitchTabAlt6,
                                       SwitchTabAlt7, SwitchTabAlt8, SwitchTabAlt9};
        // n = 0 binds "1" to `SwitchTab1` and n = 8 binds "9" to `SwitchTab9`; there is no row for
        // "0".
        for (int n = 0; n < 9; ++n) list.push_back({std::to_string(n + 1), tabs[n], text_off});
        // The Alt variants have actions of their own. They survive in a key map built without the
        // Yazi keys, where the bare digits are removed as typed characters.
        for (int n = 0; n < 9; ++n) {
            list.push_back({"alt-" + std::to_string(n + 1), alt_tabs[n], text_off});
        }
        list.push_back({"ctrl-shift-p", ToggleQuickLook, any});
        list.push_back({"z", ZoxideJump, text_off});
        return list;
    }();
    return rows;
}

}  // namespace tovimar
