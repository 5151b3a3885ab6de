/*
 * Maps a menu verb to its effect through one chain of comparisons, where the first match wins.
 * Most branches act at once, through the helpers above the table, the pane functions or
 * invoke_shell_verb, and return an empty step; those that need a dialog or menu return a step with
 * the paths for it. Verbs that concern the workspace alone sit in run_workspace_menu_verb, which
 * the pane table calls too. Results are told to the user through the status message.
 */
#include "workspace/pane_menu_verbs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

#include "commands/file_commands.h"
#include "commands/preview_commands.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "left_dock/dock_settings_file.h"
#include "ops/fresh_item.h"
#include "ops/shell_verbs.h"
#include "pane/command_targets.h"
#include "pane/inline_rename.h"
#include "pane/pane_navigation.h"
#include "pane/pane_operations.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"
#include "workspace/left_dock_steps.h"
#include "workspace/tab_strip_actions.h"
#include "workspace/undo_commands.h"

namespace tovimar {
namespace {

using Step = PaneVerbWindowStep;

void say(WorkspaceState& state, const std::string& text, NoteNow now) {
    state.notes.set_status_message(text, now);
}

// "{stem}{ext}", then "{stem} (1){ext}", … as `unique_child_path` names them.
std::function<std::string(uint64_t)> numbered_names(const std::string& folder,
                                                    const std::string& stem,
                                                    const std::string& ext) {
    // Folder "/a", stem "b" and extension "txt" give "/a/b.txt" for 0 and "/a/b (2).txt" for 2;
    // without an extension no dot is added. The returned function holds copies, so it may outlive
    // the arguments.
    const std::string suffix = ext.empty() ? std::string() : "." + ext;
    return [folder, stem, suffix](uint64_t i) {
        const std::string number = i == 0 ? std::string() : " (" + std::to_string(i) + ")";
        return PathRules::join(folder, stem + number + suffix);
    };
}

// The 22 bytes of an empty ZIP archive: only its end-of-central-directory record.
constexpr char kEmptyZip[22] = {'P', 'K', 5, 6};

// Writes into a file that must already exist, as O_CREAT is not given. O_NOFOLLOW makes the open
// fail if the last path component is a symbolic link, and a short write counts as failure.
bool write_bytes(const std::string& path, std::string_view bytes) {
    const UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) return false;
    return ::write(fd.get(), bytes.data(), bytes.size()) == ssize_t(bytes.size());
}

// A new item under the next free name, never replacing one; its rename opens when the pane shows
// it, and the pane reads its folder again either way. Failures are silent.
void create_in(MidColumnPanel& pane, FreshItemKind kind, const std::string& folder,
               const std::string& stem, const std::string& ext, std::string_view content = {}) {
    const Result<std::string> made = create_fresh_item(kind, folder, numbered_names(folder, stem, ext));
    // With no content to write, creating the item is enough.
    const bool written = made && (content.empty() || write_bytes(*made, content));
    // The rename can only open in a pane that shows the item's folder; for another folder the pane
    // is just refreshed.
    if (written && PathRules::same_folder(folder, pane.location.current_location)) {
        rename_new_entry(pane, *made);
        return;
    }
    refresh_pane(pane);
}

// A symbolic link to `source` in the folder, named "{stem} - Shortcut" or the next free name.
void create_link(MidColumnPanel& pane, const std::string& source) {
    const std::string folder = pane.location.current_location;
    const std::string stem = PathRules::stem(PathRules::last_component(source));
    // A source that yields no stem is named plain "Shortcut".
    const std::string name = stem.empty() ? std::string("Shortcut") : tr_positional("{} - Shortcut", {stem});
    const auto candidate = numbered_names(folder, name, "");
    for (uint64_t i = 0; i < 10000; ++i) {
        // symlink never replaces an existing entry but fails with EEXIST, so only a taken name
        // moves on to the next number. Success or another error ends the loop, and the refresh
        // follows in each case.
        if (::symlink(source.c_str(), candidate(i).c_str()) == 0 || errno != EEXIST) break;
    }
    refresh_pane(pane);
}

void add_shortcut(WorkspaceState& state, const std::string& path, bool apps, NoteNow now) {
    const bool folder = is_folder_on_disk(path);
    const std::string name = PathRules::last_component(path);
    const std::string stem = PathRules::stem(name);
    // A folder keeps its whole name, dots included, while a file is labelled by its stem. An empty
    // label falls back to the path, and one of white space only falls back to the stem, or to the
    // path if there is no stem.
    std::string label = folder ? name : stem;
    if (label.empty()) label = path;
    label = std::string(trim_white_space(label));
    if (label.empty()) label = stem.empty() ? path : stem;
    SidebarNode node;
    node.id = new_sidebar_node_id();
    node.name = label;
    node.path = path;
    // A trailing slash marks a folder even when the disk check did not find one.
    node.is_dir = folder || path.ends_with('/');
    const Status saved = append_settings_shortcut(apps ? DockTab::Apps : DockTab::Places, node);
    if (!saved) {
        return say(state, tr_named("cannot save settings: {e}", {{"e", saved.error().message}}),
                   now);
    }
    // Reached only after the save succeeded, so the dock does not reload for a shortcut that was
    // not stored.
    reload_after_tree_add(state, apps);
    say(state, tr(apps ? "Added to Quick Launch" : "Added to Places"), now);
}

void copy_path(WorkspaceState& state, MidColumnPanel& pane, const std::string& path, NoteNow now) {
    // The selection goes before the entry the menu was opened for, and of several selected items
    // only the first is copied.
    const std::vector<PaneItemRef> selected = command_targets(pane).selected;
    const std::string text = selected.empty() ? path : selected.front().path;
    const Status copied = state.clipboard.write_text ? state.clipboard.write_text(text)
                                                     : Status(Error{"OpenClipboard failed"});
    if (!copied) {
        return say(state, tr_named("clipboard copy failed: {e}", {{"e", copied.error().message}}),
                   now);
    }
    // The clipboard got the path's bytes unchanged; only the status text is made valid UTF-8.
    say(state, tr_named("copied path: {text}", {{"text", to_valid_utf8(text)}}), now);
}

Step system_menu(MidColumnPanel& pane, const PaneMenuVerb& request) {
    const std::string& current = pane.location.current_location;
    // The pane's own folder gets the background menu. Otherwise the item menu covers all selected
    // items, or the requested path if nothing is selected, so the step has at least one path.
    if (request.is_dir && PathRules::same_folder(request.path, current)) {
        return {Step::Kind::background_menu, {current}};
    }
    Step step{Step::Kind::item_menu, {}};
    for (const PaneItemRef& item : command_targets(pane).selected) step.paths.push_back(item.path);
    if (step.paths.empty()) step.paths.push_back(request.path);
    return step;
}

// Takes the first pane in tree order with another id; without a center shell or a second pane
// nothing happens.
void open_in_other_pane(WorkspaceState& state, const MidColumnPanel& pane,
                        const std::string& folder) {
    if (!state.center_shell) return;
    for (const PanePtr& other : state.center_shell->pane_entities_in_tree_order()) {
        if (other->id == pane.id) continue;
        navigate_pane(*other, folder);
        return;
    }
}

// Cycles size, mtime, permissions and back to size; an unknown mode also leads to size.
const char* next_line_mode(const std::string& mode) {
    if (mode == "size") return "mtime";
    if (mode == "mtime") return "permissions";
    return "size";
}

bool is_one_of(const std::string& verb, std::initializer_list<std::string_view> verbs) {
    return std::find(verbs.begin(), verbs.end(), verb) != verbs.end();
}

}  // namespace

// The comparison is exact, so the verb must come in lower case, as run_pane_menu_verb passes it.
// False means nothing was done.
bool run_workspace_menu_verb(WorkspaceState& state, std::string_view verb, NoteNow now) {
    if (verb == "opentab") {
        add_workspace_tab(state);
    } else if (verb == "shiftdelete") {
        confirm_permanent_delete(state, now);
    } else if (verb == "undo") {
        undo_last_operation(state, now);
    } else {
        return false;
    }
    return true;
}

PaneVerbWindowStep run_pane_menu_verb(WorkspaceState& state, MidColumnPanel& pane,
                                      const PaneMenuVerb& request, NoteNow now) {
    const std::string verb = to_lower_ascii(request.verb);
    const std::string& path = request.path;
    const std::string& current = pane.location.current_location;
    const std::optional<std::string> parent = PathRules::parent(path);
    // The folder a verb works in: "/a" for the file "/a/b.txt", the entry itself if it is a
    // folder, and the pane's location if the path has no parent.
    const std::string folder = request.is_dir ? path : parent.value_or(current);

    // Caught here so that they do not fall to the last branch, which would pass them to
    // invoke_shell_verb.
    if (verb == "compress" || verb == "extractarchive") return {};
    if (verb == "properties" || verb == "previousversions") {
        return {Step::Kind::properties, {path}};
    }
    if (verb == "refresh") {
        refresh_pane(pane);
    } else if (verb == "newfolder") {
        // An entry that is marked as a folder but is no longer one on disk gets the new folder
        // beside it, in the pane's location.
        const bool inside = request.is_dir && is_folder_on_disk(path);
        create_in(pane, FreshItemKind::folder, inside ? path : current, "New folder", "");
    } else if (request.item_id == "copy-as-path" ||
               is_one_of(verb, {"copyaspath", "copypath", "copy_as_path"})) {
        copy_path(state, pane, path, now);
    } else if (verb == "contextmenu") {
        return system_menu(pane, request);
    } else if (verb == "sendtoplaces" || verb == "sendtoapps") {
        add_shortcut(state, path, verb == "sendtoapps", now);
    } else if (verb == "pintohome") {
        // For a file this pins the folder that holds it.
        add_shortcut(state, PathRules::key(folder), false, now);
    } else if (verb.starts_with("layout-")) {
        return {Step::Kind::layout_verb, {verb}};
    } else if (verb == "runas") {
        invoke_shell_verb(path, "runas");
    } else if (is_one_of(verb, {"edit", "print", "extract", "startpin",
                                "setdesktopwallpaper", "format", "eject", "share", "sendto"})) {
        // The verb is matched in lower case but handed on in the caller's spelling.
        invoke_shell_verb(path, request.verb);
    } else if (verb == "openas") {
        return {Step::Kind::application_picker, {path}};
    } else if (verb == "preview") {
        toggle_quick_look(state);
    } else if (verb == "opennewwindow") {
        // A file path without a parent is passed as it is, instead of the pane's location that
        // folder would hold.
        invoke_shell_verb(!request.is_dir && !parent ? path : folder, "opennewwindow");
    } else if (verb == "opentab") {
        run_workspace_menu_verb(state, verb, now);
        navigate_pane(pane, folder);
    } else if (verb == "opencontainercmdhere" || verb == "openpowershellhere") {
        invoke_shell_verb(folder, verb);
    } else if (verb == "opencontaining") {
        navigate_pane(pane, parent.value_or(current));
        // Set after the navigation, because the entry lies in the folder being opened.
        set_cursor_to_path(pane, path);
    } else if (verb == "openopposite") {
        open_in_other_pane(state, pane, folder);
    } else if (verb == "link" || verb == "newlink") {
        std::string source = verb == "link" ? path : current;
        // "/a/b/" becomes "/a/b" before the link name is taken from its last component; the size
        // check keeps the root "/" whole.
        if (source.size() > 1 && source.ends_with('/')) source.pop_back();
        create_link(pane, source);
    } else if (verb == "pastelink") {
        say(state, tr("Paste with Ctrl+V first, or use 'Create shortcut'"), now);
    } else if (verb == "newtextdocument") {
        create_in(pane, FreshItemKind::file, current, "New text document", "txt");
    } else if (verb == "newcompressedfolder") {
        // The length is given because the array holds zero bytes: a view built from the pointer
        // alone would end after 4 bytes instead of 22.
        create_in(pane, FreshItemKind::file, current, "New compressed folder", "zip",
                  std::string_view(kEmptyZip, sizeof kEmptyZip));
    } else if (verb == "shiftdelete" || verb == "undo") {
        run_workspace_menu_verb(state, verb, now);
    } else if (verb == "view") {
        pane.view.line_mode = next_line_mode(pane.view.line_mode);
        say(state, tr("view mode changed"), now);
        pane.changed();
    } else if (verb == "arrange") {
        // Steps through the values 0 to 3; after 3 the remainder leads back to 0.
        pane.view.sort_mode = SortMode((uint8_t(pane.view.sort_mode) + 1) % 4);
        pane.listing.rows_key.clear();
        say(state, tr("sort column changed"), now);
        pane.changed();
    } else if (verb == "groupby") {
        say(state, tr("this list does not support grouping"), now);
    } else if (verb == "manage") {
        invoke_shell_verb(path, "manage");
    } else {
        // A verb the table does not know goes on with its original spelling.
        invoke_shell_verb(path, request.verb);
    }
    return {};
}

}  // namespace tovimar
