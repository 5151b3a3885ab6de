#pragma once
// Applications as the XDG files declare them: desktop entries, the default application of a
// MIME type from the mimeapps.list chain, and Exec lines turned into argument vectors.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct DesktopEntry {
    std::string id;         // desktop-file id, e.g. "org.gnome.TextEditor.desktop"
    std::string file_path;  // the file it was read from
    std::string type;       // "Application" or "Link"
    std::string name;
    std::string exec;  // general escapes already undone
    std::string icon;
    std::string try_exec;
    std::string working_dir;  // Path=
    bool terminal = false;
    bool hidden = false;
    bool no_display = false;
    std::vector<std::string> mime_types;
    std::string url;  // URL= of a link
};

// The [Desktop Entry] group; none unless it is an application with an Exec line.
std::optional<DesktopEntry> parse_desktop_entry(std::string_view text);

// The [Desktop Entry] group of an application (with an Exec line) or a link (with a URL).
std::optional<DesktopEntry> parse_desktop_file(std::string_view text);

// Not hidden, and its TryExec program (when it names one) is installed.
bool desktop_entry_installed(const DesktopEntry& entry);

// The entry with this id from the first applications folder holding it ($XDG_DATA_HOME, then
// $XDG_DATA_DIRS); none when it is missing, hidden or its TryExec program is not installed.
std::optional<DesktopEntry> find_desktop_entry(const std::string& id);

// mimeapps.list files in lookup order: config home, config dirs, data home, data dirs, each
// "{desktop}-mimeapps.list" (from $XDG_CURRENT_DESKTOP) before "mimeapps.list".
std::vector<std::string> mimeapps_list_chain();

// The MIME type of a file from its name and content (the shared MIME database).
std::string mime_type_of_file(const std::string& path);

// The first installed entry of [Default Applications] for the type, then for its ancestors.
std::optional<DesktopEntry> default_application_for(const std::string& mime_type);

// The entry's Exec line as an argument vector with its field codes filled for `files`
// (%f %F paths, %u %U encoded file URIs, %i %c %k, "%%"); fails for an Exec that cannot be split.
Result<std::vector<std::string>> expand_exec(const DesktopEntry& entry,
                                             const std::vector<std::string>& files);

// One application that can open a file, as the open-with list shows it.
struct OpenWithHandler {
    std::string name;  // the entry's Name
    std::string id;    // desktop-file id, what invoking it is asked with
    std::string icon;  // Icon=: a theme name or an absolute path; "" for none
    bool is_default = false;
    bool operator==(const OpenWithHandler&) const = default;
};

// The applications that declare the file's MIME type or one of its ancestors (MimeType= and
// [Added Associations], less [Removed Associations]), hidden entries and those whose TryExec is
// missing left out; the default application first, the others by name. Empty for a name without
// an extension.
std::vector<OpenWithHandler> list_open_with_handlers(const std::string& path);

// The same list for a MIME type, the extension check aside. A declared alias counts as the type
// it names (shared-mime-info's aliases), and a declared parent type serves its sub-classes.
std::vector<OpenWithHandler> list_type_handlers(const std::string& mime_type);

// Reads the application entries into the index the two lists above and below answer from (again
// only when an applications folder or PATH changes); a start calls it on a worker so that the
// first menu does not wait for the reading.
void warm_application_index();

// Every usable application entry (not hidden, not NoDisplay, TryExec installed), by name.
std::vector<DesktopEntry> list_application_entries();

// The terminal emulator to run console programs in: x-terminal-emulator, $TERMINAL or xterm.
std::optional<std::string> find_terminal_emulator();

}  // namespace tovimar
