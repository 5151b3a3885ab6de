/*
 * Holds the table behind the command palette and narrows it by what the user typed. Each call to
 * palette_catalogue builds a new vector, but the texts are views of string literals, so a copied
 * row stays usable after its vector is gone. The filter works on whatever list it is handed and
 * keeps that list's order. A position in a filtered list therefore means something only together
 * with the query that produced it, while the number in a row's last field goes with the row.
 */
#include "commands/palette_catalogue.h"

#include <string>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"

namespace tovimar {

// The last field must match a case in run_command in palette_commands.cpp; a number without one
// opens a new tab there. Position and number are independent: "Rename" is the eleventh row with
// number 10, and the row after it has number 28. Moving a row changes only where it is shown.
std::vector<PaletteEntry> palette_catalogue() {
    return {
        {"New tab", "Ctrl+T", "tab new", 0},
        {"Close tab", "Ctrl+W", "tab close", 1},
        {"Parent directory", "Backspace", "up parent", 2},
        {"Refresh", "Ctrl+R", "refresh", 3},
        {"Select all", "Ctrl+A", "select all", 4},
        {"Clear selection", "Esc", "clear selection", 5},
        {"Copy", "Ctrl+C", "copy", 6},
        {"Cut", "Ctrl+X", "cut", 7},
        {"Paste", "Ctrl+V", "paste", 8},
        {"Delete", "Delete", "delete trash", 9},
        {"Rename", "F2", "rename", 10},
        {"Bulk rename", "", "bulk rename pattern", 28},
        {"Open", "Enter", "open", 11},
        {"Open with...", "O", "open with interactive", 12},
        {"Hard link", "", "hardlink", 13},
        {"Symlink", "", "symlink", 14},
        {"Relative symlink", "_", "relative symlink", 37},
        {"New file", "", "new file", 26},
        {"New folder", "", "new folder mkdir", 27},
        {"Bulk create", "Shift+A", "bulk create", 38},
        {"Opener rules", "", "opener rules open with", 22},
        {"Open Recycle Bin", "", "recycle bin trash", 15},
        {"Empty Recycle Bin", "Ctrl+Shift+B", "empty recycle", 36},
        {"Extract zip", "Ctrl+Shift+E", "extract archive zip", 39},
        {"Copy full path", "Ctrl+Shift+C", "copy path full", 30},
        {"Copy parent directory", "", "copy parent dirpath", 31},
        {"Copy file name", "", "copy filename name", 32},
        {"Copy file URL", "", "copy url file://", 33},
        {"Quick look", "Ctrl+Shift+P", "quick look peek preview", 35},
        {"Quick jump", "Ctrl+Shift+O", "spotter zoxide cd jump", 40},
        {"User guide", "F1", "help guide manual", 34},
        {"Toggle theme", "", "theme dark light", 16},
        {"Show/hide hidden items", "", "show hidden dotfiles", 17},
        {"Directories first", "", "sort dir first", 18},
        {"Toggle file tree view", "", "tree list view mode pane", 19},
        {"Keymap", "", "keymap", 20},
        {"Settings", "", "settings config yazi", 21},
        {"Remote / SFTP", "", "remote sftp ssh scp", 23},
        {"Focus search", "Ctrl+F", "search find", 29},
        {"Confirm picker", "Enter", "chooser confirm", 24},
        {"Cancel picker", "Esc", "chooser cancel", 25},
        {"Invert selection", "", "invert selection toggle all", 41},
        {"Cancel copy/cut staging", "Y", "unyank cancel clipboard", 42},
        {"Force paste (overwrite)", "", "paste force overwrite", 43},
        {"Copy file name (no extension)", "", "copy name stem without ext", 44},
        {"Copy directory URL", "", "copy dir url file://", 45},
        {"Go to link target", "F", "follow symlink target", 46},
        {"Show in file manager", "", "reveal explorer shell", 47},
        {"Rename tab", "", "tab rename title", 48},
        {"Move tab left", "{", "tab swap prev left", 49},
        {"Move tab right", "}", "tab swap next right", 50},
        {"Previous tab", "[", "tab prev", 51},
        {"Next tab", "]", "tab next", 52},
        {"Cancel search", "", "cancel stop search escape", 53},
        {"Find next", "n", "find next arrow", 54},
        {"Find previous", "N", "find prev previous arrow", 55},
        {"Cycle row info", "", "linemode size mtime btime permissions owner", 56},
        {"Reverse sort order", "S", "sort reverse asc desc", 57},
        {"Toggle case-sensitive sort", "", "sort sensitive case", 58},
        {"Run command", ";", "shell run command exec", 59},
        {"Run command (capture output)", ":", "shell run block output", 60},
        {"Task panel", "w", "tasks jobs inspect cancel", 61},
        {"Broadcast DDS refresh", "", "dds emit refresh broadcast", 62},
        {"File details", "", "spot details metadata info", 63},
    };
}

std::vector<PaletteEntry> filter_palette_entries(const std::vector<PaletteEntry>& entries,
                                                 std::string_view query) {
    // The query is searched as one piece, not word by word. "new folder" is found in the keywords
    // "new folder mkdir", but "new mkdir" is not, because the two words do not stand side by side
    // there.
    const std::string needle = to_lower_ascii(trim_white_space(query));
    // An empty needle would be found at position 0 of any text, so returning early gives the same
    // rows without the searches.
    if (needle.empty()) return entries;
    // Both sides are lowered, so "N" also finds the shortcut "n". Letters outside ASCII keep their
    // case and must be typed as the translated label shows them.
    const auto holds = [&needle](std::string_view text) {
        return to_lower_ascii(text).find(needle) != std::string::npos;
    };
    std::vector<PaletteEntry> kept;
    // A row is kept once however many of its texts match. The query "esc" finds "Clear selection"
    // by its shortcut and "Reverse sort order" by the "desc" in its keywords.
    for (const PaletteEntry& entry : entries) {
        // The row as shown in the chosen language finds it too.
        if (holds(entry.label) || holds(tr(entry.label)) || holds(entry.keywords) ||
            holds(entry.shortcut)) {
            kept.push_back(entry);
        }
    }
    return kept;
}

}  // namespace tovimar
