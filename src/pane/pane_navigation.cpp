/*
 * Turns a location text into what a pane shows. A scheme prefix picks a remote, archive or search
 * source; a text without one is read against the source the pane already has, so one relative name
 * can mean a server folder, an archive folder or a local path. Where history is recorded directly
 * here, that happens before the pane's location is replaced, because the entry is about the place
 * being left. Leaving a non-local source goes through reset_source_to_local, which raises the
 * generation counters so that results of older jobs no longer fit the pane.
 */
#include "pane/pane_navigation.h"

#include <sys/stat.h>

#include <mutex>

#include "data/app_log.h"
#include "data/frecency.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "ops/archive_location.h"
#include "pane/pane_history.h"
#include "pane/pane_rows.h"
#include "platform/fs.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "remote/remote_path.h"
#include "remote/remote_url.h"

namespace tovimar {

namespace {

// `none` covers local paths, bare names and ".."; what such a text means depends on the pane's
// present source, so the caller decides.
enum class Scheme { remote, archive, search, none };

Scheme scheme_of(std::string_view trimmed) {
    const std::string lower = to_lower_ascii(trimmed);
    if (lower.starts_with("sftp://") || lower.starts_with("ssh://")) return Scheme::remote;
    if (lower.starts_with("archive://")) return Scheme::archive;
    if (lower.starts_with("search://")) return Scheme::search;
    return Scheme::none;
}

// stat follows links, so a link to a folder is not a file here and a dangling link gives false.
// Whatever exists and is not a folder counts, devices and sockets included.
bool is_existing_file(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool ends_with_slash(std::string_view text) { return !text.empty() && text.back() == '/'; }

// Without the hook the work runs at once on the calling thread. With it the work may outlive the
// call, so it has to own the data it uses.
void run_in_background(MidColumnPanel& pane, std::function<void()> work) {
    if (pane.hooks.run_in_background) {
        pane.hooks.run_in_background(std::move(work));
    } else {
        work();
    }
}

void call_hook(const std::function<void(MidColumnPanel&)>& hook, MidColumnPanel& pane) {
    if (hook) hook(pane);
}

void show_status(MidColumnPanel& pane, std::string text) {
    if (pane.pane_selection) pane.pane_selection->show_status(std::move(text));
}

// Opening an archive takes a callable instead of a flag; the empty function stands for opening
// without a history entry.
RecordHistory history_recorder(bool record) {
    if (!record) return {};
    return
        [](MidColumnPanel& pane, const std::string& location) { record_history(pane, location); };
}

// Visits run one at a time: each rewrites the whole frecency file.
void record_visit(MidColumnPanel& pane, std::string folder) {
    run_in_background(pane, [folder = std::move(folder)] {
        // A static local of a lambda exists once in the process, so visits from different panes
        // wait for the same mutex. Without it two rewrites could overlap and one visit be lost.
        static std::mutex writing;
        std::lock_guard lock(writing);
        record_folder_visit(folder);
    });
}

// The connection a remote text opens: the pane's own when it is on the same host and port as
// the same user, so that its password and key stay; another user's account never gets them.
RemoteTarget remote_target_for(const MidColumnPanel& pane, const RemoteUrl& url) {
    RemoteTarget target;
    const auto* current = std::get_if<RemoteFolderSource>(&pane.location.source);
    // With the pane on bob at host "nas", port 22, a text for the same host and port with no user
    // or with "bob" starts from the pane's whole target. One naming "eve" starts from an empty
    // target and gets only host and port.
    if (current && current->target.host == url.host && current->target.port == url.port &&
        (url.user.empty() || url.user == current->target.user)) {
        target = current->target;
    } else {
        target.host = url.host;
        target.port = url.port;
    }
    // A user or password written in the text wins over the copied one; an empty one leaves the
    // target's value alone.
    if (!url.user.empty()) target.user = url.user;
    if (!url.password.empty()) target.password = url.password;
    target.remote_path = url.path;
    return target;
}

// The scheme steps shared by navigation and re-opening; false when the text has no scheme.
bool open_scheme_location(MidColumnPanel& pane, std::string_view trimmed, bool record) {
    switch (scheme_of(trimmed)) {
        case Scheme::remote:
            if (const std::optional<RemoteUrl> url = parse_remote_url(trimmed)) {
                open_remote_in_pane(pane, remote_target_for(pane, *url), record);
            } else if (pane.pane_selection) {
                // An address that does not parse still returns true: the text had a scheme, so it
                // must not go on to be read as a local path or a name on the server.
                pane.pane_selection->show_status_tr("invalid sftp:// address");
            }
            return true;
        case Scheme::archive:
            // When the text does not parse, the pane stays where it is, and the true result still
            // stops the caller from trying it as a path.
            if (const std::optional<ArchiveLocation> at = parse_archive_url(trimmed)) {
                open_archive_in_pane(pane, at->archive, at->inner, history_recorder(record));
            }
            return true;
        case Scheme::search:
            if (const std::optional<SearchLocation> search = parse_search_url(trimmed)) {
                open_search_in_pane(pane, search->query, search->root, record);
            }
            return true;
        case Scheme::none:
            return false;
    }
    return false;
}

// A path on the server of a remote pane.
void navigate_remote(MidColumnPanel& pane, const RemoteFolderSource& remote,
                     std::string_view text) {
    const std::string& current = remote.target.remote_path;
    std::string next;
    // With "/srv/data" shown, "logs" is joined to it, "/etc" replaces it, and ".." or an empty
    // text goes to its parent. The result is normalised before the comparison, so different
    // spellings of the shown folder count as the same place.
    if (text.empty() || text == "..") {
        next = remote_parent_path(current);
    } else if (text.front() == '/') {
        next = std::string(text);
    } else {
        next = remote_join_path(current, text);
    }
    next = normalize_remote_path(next);
    // The folder already shown gets neither a new listing nor a history entry.
    if (next == current) {
        pane.changed();
        return;
    }
    // Copying the whole target keeps user, password and key for the new folder; only the path
    // changes.
    RemoteTarget target = remote.target;
    target.remote_path = std::move(next);
    open_remote_in_pane(pane, std::move(target));
}

// Leaves the archive for the folder that holds it.
void leave_archive(MidColumnPanel& pane, const std::string& archive) {
    // The source is reset first, so that navigate_pane reads the folder as a place on the disk and
    // not against the archive.
    reset_source_to_local(pane);
    if (const std::optional<std::string> folder = PathRules::parent(archive)) {
        navigate_pane(pane, *folder);
    } else {
        pane.changed();
    }
}

// A name relative to the folder an archive pane shows.
void navigate_archive(MidColumnPanel& pane, const ArchiveFolderSource& archive,
                      std::string_view text) {
    std::string inner;
    if (text == "..") {
        // No parent means the pane is at the top of the archive, and one step further up is the
        // disk folder holding the archive file.
        std::optional<std::string> parent = archive_inner_parent(archive.inner);
        if (!parent) {
            leave_archive(pane, std::string(archive.archive));
            return;
        }
        inner = std::move(*parent);
    } else {
        // The typed name is appended to the inner folder and then normalised, so a name with dots
        // in it, such as "a/../b", is compared in its resolved form below.
        inner = normalize_remote_path(archive_child_path(archive.inner, text));
    }
    if (inner == archive.inner) {
        pane.changed();
        return;
    }
    const std::string archive_path = archive.archive;
    open_archive_in_pane(pane, archive_path, inner, history_recorder(true));
}

// The path may name a folder, a file or nothing. "/home/a/x.txt" opens "/home/a/" with the cursor
// on the file; "/home/a/gone" opens the same folder without moving the cursor. A trailing slash
// marks the text as a folder even when the disk has none there, so "/home/gone/" is kept as
// written.
void navigate_local(MidColumnPanel& pane, const std::string& path) {
    reset_source_to_local(pane);
    pane.location.root_label = local_root_label(path);
    std::string folder;
    if (is_folder_on_disk(path) || ends_with_slash(path)) {
        folder = path;
    } else {
        folder = PathRules::parent(path).value_or(path);
    }
    // Existing folders get a closing slash, the form in which go_to_drive and reopen_location
    // store them too.
    if (is_folder_on_disk(folder) && !ends_with_slash(folder)) folder += '/';
    const bool names_file = is_existing_file(path);

    // Naming the folder already shown, or a file in it, moves at most the cursor: no history
    // entry, no visit, no new size walk. The check must come before the recording, or each such
    // call would add an entry.
    if (history_key(folder) == history_key(pane.location.current_location)) {
        if (names_file) pane.select.cursor = PaneItemRef{path, false};
        pane.changed();
        return;
    }
    // History and visit come before move_pane_to, which replaces the current location and takes
    // the folder string away.
    record_history(pane, folder);
    record_visit(pane, folder);
    move_pane_to(pane, std::move(folder));
    if (names_file) pane.select.cursor = PaneItemRef{path, false};
    // The fingerprint belonged to the previous folder; zero keeps it from being compared with the
    // new one.
    pane.work.folder_fingerprint = 0;
    call_hook(pane.hooks.start_folder_size, pane);
    pane.changed();
}

}  // namespace

std::string local_root_label(std::string_view path) {
    const std::optional<DriveMount> drive = drive_holding_path(path);
    return drive ? drive->mount_point : std::string("/");
}

std::string format_remote_display_path(const RemoteTarget& target) {
    return format_remote_url(target.user, target.host, target.port, target.remote_path);
}

void navigate_pane(MidColumnPanel& pane, std::string_view location) {
    log_line("nav", "to=" + without_remote_password(location));
    const std::string_view trimmed = trim_white_space(location);
    // Trimming serves the scheme test only. The steps below use the text as given, because a file
    // name may begin or end with a blank.
    if (open_scheme_location(pane, trimmed, true)) return;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source)) {
        // A copy, because opening the new folder replaces pane.location.source, the object
        // `remote` points into.
        const RemoteFolderSource current = *remote;
        navigate_remote(pane, current, location);
        return;
    }
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&pane.location.source)) {
        // An absolute path leaves the archive; anything else names a folder inside it.
        if (!PathRules::is_absolute(location)) {
            const ArchiveFolderSource current = *archive;
            navigate_archive(pane, current, location);
            return;
        }
    }
    navigate_local(pane, std::string(location));
}

void navigate_pane_local(MidColumnPanel& pane, std::string_view location) {
    // In a remote pane navigate_pane would look up "/home" on the server. The other sources need
    // no detour: there an absolute path already leads to the local disk.
    if (std::holds_alternative<RemoteFolderSource>(pane.location.source) &&
        scheme_of(trim_white_space(location)) == Scheme::none) {
        log_line("nav", "to=" + std::string(location));
        navigate_local(pane, std::string(location));
        return;
    }
    navigate_pane(pane, location);
}

void reopen_location(MidColumnPanel& pane, std::string_view location) {
    if (open_scheme_location(pane, trim_white_space(location), false)) return;
    // Without a scheme the text is a local path here whatever the pane shows, unlike in
    // navigate_pane, where a remote pane would take it as a server path.
    reset_source_to_local(pane);
    std::string path(location);
    pane.location.root_label = local_root_label(path);
    // Only the slash is completed. A folder that no longer exists is not replaced by its parent,
    // as navigate_local would do.
    if (!ends_with_slash(path) && is_folder_on_disk(path)) path += '/';
    move_pane_to(pane, std::move(path));
    pane.work.folder_fingerprint = 0;
    pane.changed();
}

void open_remote_in_pane(MidColumnPanel& pane, RemoteTarget target, bool record) {
    // Built before the target is moved away. The text leaves out the password, so neither the
    // history nor the location holds it.
    std::string location = format_remote_display_path(target);
    if (record) record_history(pane, location);
    pane.location.source = RemoteFolderSource{std::move(target)};
    switch_pane_source(pane, std::move(location), tr("sftp"));
    // Starts once the source is remote, because apply_remote_listing turns down results for a pane
    // that shows something else.
    start_remote_listing(pane);
    pane.changed();
}

void open_search_in_pane(MidColumnPanel& pane, std::string query, std::optional<std::string> scope,
                         bool record) {
    // Uses the query and the scope before both are moved into the source; no scope is written as
    // an empty root.
    std::string location = build_search_url(query, scope.value_or(""));
    if (record) record_history(pane, location);
    pane.location.source = SearchResultsSource{std::move(query), std::move(scope)};
    // A remote listing still under way will be dropped now that the source has changed, and a
    // dropped result does not clear this flag.
    pane.work.remote_loading = false;
    switch_pane_source(pane, std::move(location), tr("search"));
    run_pane_search(pane);
    pane.changed();
}

void reset_source_to_local(MidColumnPanel& pane) {
    pane.work.archive_listing_task.reset();  // an archive still being opened is not opened
    // A local pane keeps its rows and view mode. The archive task above is ended even so, because
    // an archive can be opening while the pane still shows a local folder.
    if (is_local_source(pane.location.source)) return;
    pane.location.source = LocalFolderSource{};
    pane.view.view_mode = PaneViewMode::details;
    call_hook(pane.hooks.clear_tree_state, pane);
    pane.listing.archive_rows.clear();
    pane.listing.remote_rows.clear();
    pane.listing.search_hits.clear();
    pane.listing.listing_notice.reset();
    pane.listing.search_note.reset();
    pane.work.remote_loading = false;
    pane.work.searching = false;
    // A job started at generation 7 returns with 7 while the pane is at 8, so its rows cannot land
    // in the local folder, nor in a remote or search source opened later.
    pane.work.remote_listing_generation += 1;
    pane.work.search_generation += 1;
}

bool go_to_parent(MidColumnPanel& pane) {
    const PaneSource& source = pane.location.source;
    if (std::holds_alternative<SearchResultsSource>(source)) return false;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&source)) {
        navigate_pane(pane, remote_parent_path(remote->target.remote_path));
        return true;
    }
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&source)) {
        // A copy, because both branches replace the source that `archive` points into.
        const ArchiveFolderSource current = *archive;
        if (const std::optional<std::string> parent = archive_inner_parent(current.inner)) {
            open_archive_in_pane(pane, current.archive, *parent, history_recorder(true));
        } else {
            leave_archive(pane, current.archive);
        }
        return true;
    }
    const std::optional<std::string> parent = PathRules::parent(pane.location.current_location);
    if (!parent || parent->empty()) return false;
    navigate_pane(pane, *parent);
    return true;
}

void go_to_drive(MidColumnPanel& pane, std::string_view drive) {
    log_line("nav", "drive=" + std::string(drive));
    std::string location = PathRules::folder_location(drive);
    record_history(pane, location);
    pane.location.root_label = std::string(drive);
    reset_source_to_local(pane);
    move_pane_to(pane, std::move(location));
    // reset_source_to_local clears the tree only when it leaves another source, and then the mode
    // is already Details. A local pane in tree mode still holds the old folder's tree, which is
    // cleared here.
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        call_hook(pane.hooks.clear_tree_state, pane);
    }
    pane.work.folder_fingerprint = 0;
    call_hook(pane.hooks.start_folder_size, pane);
    pane.changed();
}

void open_pane_entry(MidColumnPanel& pane, const std::string& path, bool is_dir) {
    log_line("open", path + " dir=" + (is_dir ? "true" : "false"));
    const PaneSource& source = pane.location.source;
    if (is_dir) {
        // An archive entry's path is already complete inside the archive; navigate_pane would join
        // it to the shown folder a second time.
        if (const auto* archive = std::get_if<ArchiveFolderSource>(&source)) {
            const std::string archive_path = archive->archive;
            open_archive_in_pane(pane, archive_path, path, history_recorder(true));
        } else {
            navigate_pane(pane, path);
        }
        return;
    }
    pane.select.cursor = PaneItemRef{path, false};
    if (std::holds_alternative<RemoteFolderSource>(source)) {
        show_status(pane, "Remote file: Ctrl+C stages it; paste in a local pane to download");
        pane.changed();
        return;
    }
    if (std::holds_alternative<ArchiveFolderSource>(source)) {
        show_status(pane, "Archive entry: Ctrl+C stages it; paste in a local pane to extract");
        pane.changed();
        return;
    }
    // Local panes and search results get this far. The ending is compared in lower case, so
    // "A.ZIP" opens as an archive as well.
    if (to_lower_ascii(path).ends_with(".zip")) {
        open_archive_in_pane(pane, path, "", history_recorder(true));
        return;
    }
    pane.changed();
    if (pane.hooks.open_with_system) pane.hooks.open_with_system({pane.id, path});
}

void refresh_pane(MidColumnPanel& pane) {
    // An empty key keeps the present rows from being taken as up to date when the rows are next
    // built.
    pane.listing.rows_key.clear();
    if (pane.view.view_mode == PaneViewMode::file_tree) pane.tree.children_cache.clear();
    const PaneSource& source = pane.location.source;
    if (std::holds_alternative<RemoteFolderSource>(source)) {
        start_remote_listing(pane);
    } else if (std::holds_alternative<ArchiveFolderSource>(source)) {
        start_archive_refresh(pane);
    } else if (std::holds_alternative<SearchResultsSource>(source)) {
        // The hits come back through apply_search_result, which clears the key itself, so no
        // rebuild is needed here.
        run_pane_search(pane);
        pane.changed();
        return;
    } else {
        request_local_reread(pane);
        call_hook(pane.hooks.start_folder_size, pane);
    }
    rebuild_pane_rows(pane);
    pane.changed();
}

void set_pane_view_mode(MidColumnPanel& pane, PaneViewMode mode) {
    if (mode == PaneViewMode::file_tree) {
        if (!is_local_source(pane.location.source)) {
            show_status(pane, "file tree is only available for local folders");
            return;
        }
        // Choosing the tree again leaves its state alone, because the hook below would clear it.
        if (pane.view.view_mode == mode) return;
        pane.view.view_mode = mode;
        call_hook(pane.hooks.clear_tree_state, pane);
        pane.listing.rows_key.clear();  // the rebuild builds the tree too
        rebuild_pane_rows(pane);
        pane.changed();
        return;
    }
    if (pane.view.view_mode == mode) return;
    pane.view.view_mode = mode;
    pane.changed();
}

void announce_active_pane(MidColumnPanel& pane) {
    if (pane.pane_selection) pane.pane_selection->set_active_pane(pane.id);
}

void navigate_from_pane_menu(MidColumnPanel& pane, std::string_view location) {
    // Comes first, so that the pane is already the active one when the navigation reports its
    // change.
    announce_active_pane(pane);
    navigate_pane(pane, location);
}

void mark_folder_changed(MidColumnPanel& pane) {
    // Nothing is read here: the changed number no longer matches the folder's fingerprint, which
    // is what the watch tick notices.
    pane.work.folder_fingerprint += 1;
    pane.changed();
}

}  // namespace tovimar
