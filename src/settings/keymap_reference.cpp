/*
 * Supplies the shortcut table and the lookups that fill its key columns. A row's `yazi` text is
 * the key into the map built from the hints, and its action is searched among the key map's
 * bindings, whose keystroke `keystroke_label` can turn into text.
 */
#include "settings/keymap_reference.h"

#include "data/utf8.h"

namespace tovimar {

// A `yazi` text must be spelled as `yazi_keys_by_command` forms its commands: one word, or exactly
// "yank --cut". Any other text with a space would find no key.
std::vector<KeymapReferenceRow> keymap_reference_rows() {
    return {
        {"Command palette", Action::ToggleCommandPalette, "", "View"},
        {"Quick jump", Action::ToggleSpotter, "spot", "Navigation"},
        {"Find files", Action::FocusFind, "find", "Search"},
        {"Rename", Action::RenameFile, "rename", "Files"},
        {"Move to Recycle Bin", Action::DeleteFiles, "remove", "Files"},
        {"Delete permanently", Action::PermanentDeleteFiles, "", "Files"},
        {"Copy", Action::CopyFiles, "yank", "Clipboard"},
        {"Cut", Action::CutFiles, "yank --cut", "Clipboard"},
        {"Paste", Action::PasteFiles, "paste", "Clipboard"},
        {"Toggle hidden", Action::WiredToggleHidden, "hidden", "View"},
        {"New tab", Action::WiredNewTab, "tab_create", "Tabs & panes"},
        {"Close tab", Action::WiredCloseTabChord, "close", "Tabs & panes"},
        {"Parent folder", Action::LeaveDir, "leave", "Navigation"},
        {"Open / enter", Action::EnterOrOpen, "enter", "Navigation"},
        {"Undo", Action::UndoEdit, "", "Files"},
        {"Redo", Action::RedoEdit, "", "Files"},
        {"Search in files", Action::WiredSearch, "search", "Search"},
        {"Go to path", Action::WiredCd, "cd", "Navigation"},
        {"Sort", Action::WiredSort, "sort", "View"},
        {"Visual mode", Action::WiredToggleVisual, "visual", "Selection"},
        {"Task panel", Action::ToggleTasksOverlay, "tasks", "View"},
        {"Shell command", Action::WiredRunShell, "shell", "Yazi only"},
    };
}

YaziKeysByCommand yazi_keys_by_command(const std::vector<KeyHint>& hints) {
    YaziKeysByCommand keys;
    for (const KeyHint& hint : hints) {
        std::string command;
        // Tested before the run text is cut to its first word, since copy and cut would otherwise
        // share "yank" and one key.
        if (hint.run.find("--cut") != std::string::npos) {
            command = "yank --cut";
        } else {
            const std::string_view run = trim_white_space(hint.run);
            command = std::string(run.substr(0, run.find(' ')));
        }
        // `try_emplace` leaves an existing entry alone, so a later hint for the same command is
        // dropped.
        keys.try_emplace(std::move(command), hint.key);
    }
    return keys;
}

std::optional<Keystroke> first_ranked_binding(const KeyMap& key_map, Action action,
                                              KeyContext context) {
    const auto holds = [context](KeyContext bound) {
        return bound == KeyContext::any || context == KeyContext::any || bound == context;
    };
    const std::vector<KeyBinding>& bindings = key_map.bindings();
    const KeyBinding* fallback = nullptr;
    // Walks backwards because later bindings rank first. The first match of the action that fails
    // on context is kept as the fallback, so that too is the latest one.
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
        if (it->action != action) continue;
        if (holds(it->context)) return it->keystroke;
        if (!fallback) fallback = &*it;
    }
    if (fallback) return fallback->keystroke;
    return std::nullopt;
}

std::string keystroke_label(const Keystroke& stroke) {
    std::string label;
    if (stroke.ctrl) label += "Ctrl+";
    if (stroke.alt) label += "Alt+";
    if (stroke.shift) label += "Shift+";
    // Shift counts as well: "g" alone stays "g", while with Ctrl it reads "Ctrl+G".
    const bool modified = !label.empty();
    std::string key = stroke.key;
    if (key == "escape") {
        key = "Esc";
    } else if (key == "pageup") {
        key = "PageUp";
    } else if (key == "pagedown") {
        key = "PageDown";
    } else if (!key.empty() && (key.size() > 1 || modified)) {
        // Only ASCII letters change, so "delete" becomes "Delete" and a sign such as "/" stays.
        if (key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 'a' + 'A');
    }
    return label + key;
}

}  // namespace tovimar
