/*
 * Builds the rows a pane shows and runs the background reads behind them. rebuild_pane_rows
 * compares a key of all that shapes the rows with the key the shown rows were built for; on a
 * difference it starts a folder read if one is needed, shapes the entries inline or by a job, and
 * ends in install_pane_rows. Answers of jobs come back through the apply functions, which drop one
 * whose generation or task token is no longer the pane's. A listing that brings new rows clears
 * the rows key, so the next rebuild takes them in.
 */
#include "pane/pane_rows.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "data/translation.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "ops/archive_directory_cache.h"
#include "ops/archive_listing.h"
#include "pane/command_targets.h"
#include "pane/file_tree.h"
#include "pane/list_directory.h"
#include "pane/listing_sort.h"
#include "pane/pane_cursor.h"
#include "pane/pane_select_ops.h"
#include "pane/row_lookup.h"
#include "pane/rows_shaping.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

const char* flag(bool value) { return value ? "1" : "0"; }

// The NUL is written before an empty value too, so an empty filter text keeps its place in the key
// and the flags after it cannot be mistaken for text.
void join_nul(std::string& out, std::string_view value) {
    out += '\0';
    out += value;
}

// Rows of the non-local sources, in their stored order, before the hidden rule.
std::vector<PaneEntry> stored_rows(const MidColumnPanel& pane) {
    std::vector<PaneEntry> rows;
    const PaneListingState& l = pane.listing;
    if (std::holds_alternative<RemoteFolderSource>(pane.location.source)) {
        for (const RemoteEntry& e : l.remote_rows) {
            rows.push_back(make_pane_entry(e.name, e.path, e.size, e.is_dir));
        }
    } else if (std::holds_alternative<ArchiveFolderSource>(pane.location.source)) {
        for (const ArchiveListingRow& e : l.archive_rows) {
            rows.push_back(make_pane_entry(e.name, e.inner_path, e.size, e.is_dir));
        }
    } else if (std::holds_alternative<SearchResultsSource>(pane.location.source)) {
        for (const IndexHit& hit : l.search_hits) {
            // A path without a last component, such as a root, is shown by its whole path. Only
            // the shown name is made valid UTF-8; the path keeps its bytes, since it identifies
            // the file.
            std::string name = PathRules::last_component(hit.path);
            if (name.empty()) name = hit.path;
            rows.push_back(make_pane_entry(to_valid_utf8(name), hit.path, hit.size, hit.is_dir));
        }
    }
    return rows;
}

// Starts the listing job a local folder needs, unless one for it is running.
void ensure_local_listing(MidColumnPanel& pane) {
    LocalListingCache& cache = pane.listing.local;
    const std::string& location = pane.location.current_location;
    if (cache.folder == location && !cache.stale) {
        cache.task.reset();  // a read of a folder the pane has left meanwhile
        cache.reading.clear();
        return;
    }
    // The folder is already being read. A second job would replace the token and make the first
    // answer late, so frequent rebuilds could keep the rows from ever coming.
    if (cache.task && cache.reading == location) return;
    // Generation, token and folder are all set before the runner is called, because an inline
    // runner answers within the call and apply_local_listing checks its answer against them.
    cache.generation += 1;
    cache.task = std::make_shared<TaskToken>();
    cache.reading = location;
    cache.started = PaneClock::now();
    if (cache.folder != location) pane.listing.listing_notice.reset();  // of the folder left
    if (pane.jobs.list_local) {
        pane.jobs.list_local({pane.id, location, cache.generation, cache.task});
    }
}

}  // namespace

// Remote and search keys carry their generation, so a new listing of the same address counts as a
// new source: "gen4" becomes "gen5". Local and archive keys stay equal when the content changes,
// which is why their apply functions have to clear the rows key.
std::string pane_source_key(const MidColumnPanel& pane) {
    const PaneSource& source = pane.location.source;
    std::string key;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&source)) {
        key = "sftp:" + remote->target.host + ":" + std::to_string(remote->target.port) + ":" +
              remote->target.remote_path;
        join_nul(key, "gen" + std::to_string(pane.work.remote_listing_generation));
    } else if (const auto* archive = std::get_if<ArchiveFolderSource>(&source)) {
        key = "archive:" + archive->archive + "!" + archive->inner;
    } else if (const auto* search = std::get_if<SearchResultsSource>(&source)) {
        key = "search:" + search->query;
        join_nul(key, "scope" + search->scope.value_or("-"));
        join_nul(key, "gen" + std::to_string(pane.work.search_generation));
    } else {
        key = pane.location.current_location;
    }
    return key;
}

// Holds the same settings as pane_rows_shape. One that shapes the rows but is not in the key could
// change and leave the old rows on display.
std::string pane_rows_key(const MidColumnPanel& pane) {
    const PaneSelectionState& s = pane.select;
    const PaneViewSettings& v = pane.view;
    std::string key = pane_source_key(pane);
    join_nul(key, s.filter_text);
    join_nul(key, flag(s.smart_case));
    join_nul(key, flag(s.regex));
    join_nul(key, flag(v.show_hidden));
    join_nul(key, flag(v.folders_first));
    join_nul(key, std::to_string(static_cast<unsigned>(v.sort_mode)));
    join_nul(key, flag(v.ascending));
    join_nul(key, flag(v.case_sensitive_sort));
    return key;
}

FilterSettings pane_filter(const MidColumnPanel& pane) {
    return {pane.select.filter_text, pane.select.smart_case, pane.select.regex};
}

bool entry_matches_filter(const MidColumnPanel& pane, std::string_view name) {
    return entry_matches_filter(pane_filter(pane), name);
}

namespace {

RowsShape pane_rows_shape(const MidColumnPanel& pane) {
    const PaneViewSettings& v = pane.view;
    return {pane_filter(pane), v.show_hidden,    v.folders_first, v.sort_mode,
            v.ascending,       v.case_sensitive_sort};
}

// A large listing is shaped off the UI thread; the rows stay as they are until the job answers.
// True when a job for `key` runs (or was just started).
bool shape_off_thread(MidColumnPanel& pane, const std::string& key) {
    const LocalListingCache& cache = pane.listing.local;
    RowsShapingJob& job = pane.listing.shaping;
    // The folder is compared before the size is read: while a new folder is being read the cache
    // still holds the one before, and shaping those entries would serve nothing.
    if (!pane.jobs.shape_rows || cache.folder != pane.location.current_location ||
        cache.entries->size() <= kShapeOffThreadRows) {
        // Letting go of the token makes a running job's answer late. The generation is kept, so
        // numbers are not used twice: after job 7 is dropped the next one is 8.
        job = RowsShapingJob{"", nullptr, job.generation, nullptr};
        return false;
    }
    // The key alone is not enough here. A reread of the same folder gives the same key but a new
    // vector, and a job still working on the old vector has to be replaced.
    if (job.task && job.rows_key == key && job.entries == cache.entries.get()) return true;
    job.rows_key = key;
    job.entries = cache.entries.get();
    job.generation += 1;
    job.task = std::make_shared<TaskToken>();
    // The job's fields are filled in by now, since a runner may answer inside this call and
    // apply_shaped_rows compares the answer with them.
    pane.jobs.shape_rows({pane.id, key, job.generation, job.task, cache.entries,
                          pane_rows_shape(pane)});
    return true;
}

// Whether the rows hold what the pane's place lists, rather than what it showed while the
// listing of a place it just moved to is still on its way.
bool rows_of_place_came(const MidColumnPanel& pane) {
    // For a local folder the cache tells whether its listing came, for remote and search sources
    // the loading flags do. Archives fall through to true, as apply_archive_listing sets the
    // source and its rows in one step.
    const PaneSource& source = pane.location.source;
    if (is_local_source(source)) {
        return pane.listing.local.folder == pane.location.current_location;
    }
    if (std::holds_alternative<RemoteFolderSource>(source)) return !pane.work.remote_loading;
    if (std::holds_alternative<SearchResultsSource>(source)) return !pane.work.searching;
    return true;
}

// After a move the cursor lands once the new place's rows have come: on a row it already names
// (a revealed file), else on the place just left (Back and Up return onto the folder the user
// came from), else on the first row.
void land_cursor(MidColumnPanel& pane) {
    std::optional<std::string>& landing = pane.select.landing;
    // The landing stays pending while the listing is on its way, so an install of empty or older
    // rows in between does not use it up.
    if (!landing || !rows_of_place_came(pane)) return;
    // Taken out once, so that a later refresh, sort or filter change does not move the cursor
    // again.
    const std::string left = *std::exchange(landing, std::nullopt);
    const DisplayRows rows(pane);
    std::optional<size_t> at;
    if (pane.select.cursor) at = rows.index_of(*pane.select.cursor);
    // The place left is looked up as a folder: going up from a/b to a finds the row of b. It is
    // empty when there was no place before, and then the first row is taken.
    if (!at && !left.empty()) at = rows.index_of(PaneItemRef{left, true});
    if (!at && !rows.empty()) at = 0;
    // A place without rows gets no landing, and the cursor stays as it was.
    if (!at) return;
    pane.select.cursor = item_of_row(rows[*at]);
    request_scroll_to_row(pane, *at);
}

// The rows answer `key` from now on.
void install_pane_rows(MidColumnPanel& pane, std::string key, ShownRows rows,
                       uint64_t passed_hidden) {
    const bool local = is_local_source(pane.location.source);
    // The bytes, the filter count and the icon requests all read `rows`, so they come before it is
    // moved into the pane.
    pane.listing.selected_bytes = shown_rows_bytes(rows, pane.select.selection);
    // With 50 entries past the hidden rule and 12 rows left, the filter hides 38. The comparison
    // keeps the unsigned difference from wrapping round.
    pane.listing.hidden_by_filter = passed_hidden > rows.size() ? passed_hidden - rows.size() : 0;
    if (local) prefetch_row_icons(rows, pane.jobs.icons);

    // The former rows are kept until the end, since keep_cursor_on_shown_row compares against
    // them.
    ShownRows before = std::exchange(pane.listing.rows, std::move(rows));
    pane.listing.rows_key = std::move(key);
    // The source key separates a new place, which starts at the top, from a new filter or sort of
    // the same place, which keeps the cursor on a shown row.
    std::string source_key = pane_source_key(pane);
    if (pane.view.view_mode == PaneViewMode::file_tree) {
        // The tree keeps its scroll while the folder follows the cursor.
        pane.listing.source_key = std::move(source_key);
        if (pane.hooks.build_tree_rows) pane.hooks.build_tree_rows(pane);
    } else if (source_key != pane.listing.source_key) {
        pane.listing.source_key = std::move(source_key);
        pane.listing.scroll_to_top = true;
    } else {
        keep_cursor_on_shown_row(pane, before);
    }
    // Comes after the tree rows are built and the scroll to the top is asked for: the landing
    // looks its row up in the displayed rows and then requests a scroll to it.
    land_cursor(pane);
    // `before` gives up its share first, so the handle passed to release_rows can be the last one
    // this pane's old rows had.
    ShownRows::Entries dropped = before.entries();
    before.clear();
    release_rows(std::move(dropped));
}

}  // namespace

void rebuild_pane_rows(MidColumnPanel& pane) {
    const bool local = is_local_source(pane.location.source);
    // The tree view exists for local folders only. The mode is changed before anything is built,
    // because install_pane_rows and DisplayRows choose by it; it does not change back when the
    // pane returns to a local folder.
    if (pane.view.view_mode == PaneViewMode::file_tree && !local) {
        pane.view.view_mode = PaneViewMode::details;
    }
    std::string key = pane_rows_key(pane);
    // A built key always contains NULs, so an emptied rows_key never equals it, and clearing it is
    // enough to force a rebuild.
    if (key == pane.listing.rows_key) {
        // A move back to the place already shown reuses its rows: the cursor still lands.
        land_cursor(pane);
        return;
    }

    if (local) {
        ensure_local_listing(pane);  // an inline runner may fill the cache right here
        // rows_key is left as it was, so each rebuild comes back here until the job answers, and
        // shape_off_thread recognises the running job by its key.
        if (shape_off_thread(pane, key)) return;
    }
    ShownRows::Entries entries;
    if (!local) {
        entries = std::make_shared<const std::vector<PaneEntry>>(stored_rows(pane));
    } else if (pane.listing.local.folder == pane.location.current_location) {
        // The cached vector is shared, not copied: shaping yields an order over the entries, and a
        // change of sort or filter only needs a new order.
        entries = pane.listing.local.entries;
    } else {
        // The folder has not been read yet. It shows no rows rather than those of the folder
        // before, and apply_local_listing clears the key when the entries come.
        entries = std::make_shared<const std::vector<PaneEntry>>();
    }
    ShapedOrder shaped = shape_rows(*entries, pane_rows_shape(pane), local);
    install_pane_rows(pane, std::move(key), ShownRows(std::move(entries), std::move(shaped.order)),
                      shaped.passed_hidden);
}

bool apply_shaped_rows(MidColumnPanel& pane, ShapedRows shaped) {
    // The comparison of entries catches what the key cannot: a reread that finished while the job
    // ran leaves the key equal but replaces the vector.
    RowsShapingJob& job = pane.listing.shaping;
    // Rows of a listing or of settings the pane has left are never shown.
    if (shaped.generation != job.generation || !task_is_held(job.task, shaped.task) ||
        shaped.rows_key != pane_rows_key(pane) || job.entries != pane.listing.local.entries.get()) {
        return false;
    }
    job = RowsShapingJob{"", nullptr, job.generation, nullptr};
    install_pane_rows(pane, std::move(shaped.rows_key), std::move(shaped.rows),
                      shaped.passed_hidden);
    pane.changed();
    return true;
}

void request_local_reread(MidColumnPanel& pane) {
    pane.listing.local.stale = true;
    // While the key matches, rebuild_pane_rows returns before it looks at the cache, so the stale
    // mark alone would go unnoticed.
    pane.listing.rows_key.clear();
}

// Works from the request alone, with no access to the pane. Generation and token are handed back
// unchanged for the check in apply_local_listing, and a failed read leaves the entries empty and
// sets the error.
LocalListing run_local_listing(const LocalListingRequest& request) {
    LocalListing listing;
    listing.pane_id = request.pane_id;
    listing.folder = request.folder;
    listing.generation = request.generation;
    listing.task = request.task;
    listing.tree_children = request.tree_children;
    Result<std::vector<PaneEntry>> read = read_local_folder(request.folder);
    if (read) {
        listing.entries = std::move(read).value();
    } else {
        listing.error = read.error();
    }
    return listing;
}

void start_local_listing_thread(LocalListingRequest request,
                                std::shared_ptr<Channel<LocalListing>> results) {
    // The thread is detached and nobody joins it, so it owns its request and a share of the
    // channel, which therefore lives until the result is sent.
    spawn_named_thread("pane-list", [request = std::move(request), results] {
        results->send(run_local_listing(request));
    }).detach();
}

std::string unreadable_folder_text(const Error& error) {
    if (error.code == ENOENT) return tr("This folder no longer exists");
    // For code 0 strerror would speak of success, so an error without a code is reported as EIO.
    return tr_named("Cannot read local directory: {e}",
                    {{"e", to_valid_utf8(std::strerror(error.code ? error.code : EIO))}});
}

bool apply_local_listing(MidColumnPanel& pane, LocalListing listing) {
    // Children for the tree view go their own way before the check below, which concerns only the
    // read of the pane's own folder.
    if (listing.tree_children) return apply_tree_children(pane, std::move(listing));
    LocalListingCache& cache = pane.listing.local;
    if (listing.generation != cache.generation || !task_is_held(cache.task, listing.task)) {
        return false;
    }
    cache.task.reset();
    cache.reading.clear();
    // Set after a failed read as well. The folder then counts as read, with no entries, and is not
    // read again at every rebuild.
    cache.folder = std::move(listing.folder);
    // Every read installs a new vector, which is what the pointer comparisons of the shaping job
    // go by. Rows on display keep their share of the old one until the next install.
    release_rows(std::exchange(
        cache.entries, std::make_shared<std::vector<PaneEntry>>(std::move(listing.entries))));
    cache.stale = false;
    // A folder that cannot be read never looks like an empty one.
    pane.listing.listing_notice.reset();
    if (listing.error) {
        const std::string text = unreadable_folder_text(*listing.error);
        pane.listing.listing_notice = text;
        if (pane.pane_selection) pane.pane_selection->post_status(text);
    }
    pane.listing.rows_key.clear();
    pane.changed();
    return true;
}

void start_remote_listing(MidColumnPanel& pane) {
    const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source);
    if (!remote) return;
    // The number is also part of the source key, so the next rebuild does not take the shown rows
    // for current.
    pane.work.remote_listing_generation += 1;
    // Holds back land_cursor while the listing is on its way.
    pane.work.remote_loading = true;
    pane.listing.listing_notice.reset();
    if (pane.pane_selection) pane.pane_selection->show_status_tr("loading remote directory...");
    pane.work.remote_listing_task = std::make_shared<TaskToken>();
    if (pane.jobs.list_remote) {
        pane.jobs.list_remote({pane.id, remote->target, pane.work.remote_listing_generation,
                               pane.work.remote_listing_task});
    }
    pane.changed();
}

void run_pane_search(MidColumnPanel& pane) {
    const auto* search = std::get_if<SearchResultsSource>(&pane.location.source);
    if (!search) return;
    // Raised before the query is looked at, so a search still running becomes late even when the
    // query was just emptied. A query of white space counts as empty.
    pane.work.search_generation += 1;
    if (trim_white_space(search->query).empty()) {
        pane.work.search_task.reset();
        pane.listing.search_hits.clear();
        pane.work.searching = false;
        pane.listing.rows.clear();
        pane.listing.rows_key.clear();
        if (pane.pane_selection) pane.pane_selection->show_status_tr("type to search");
        pane.changed();
        return;
    }
    pane.work.searching = true;
    if (pane.pane_selection) pane.pane_selection->show_status_tr("searching index...");
    pane.work.search_task = std::make_shared<TaskToken>();
    if (pane.jobs.search) {
        pane.jobs.search({pane.id, search->query, search->scope, pane.work.search_generation,
                          pane.work.search_task});
    }
    pane.changed();
}

bool accepts_remote_listing(const MidColumnPanel& pane, uint64_t generation, const TaskLink& task) {
    return generation == pane.work.remote_listing_generation &&
           task_is_held(pane.work.remote_listing_task, task);
}

bool accepts_search_result(const MidColumnPanel& pane, uint64_t generation, const TaskLink& task) {
    return generation == pane.work.search_generation && task_is_held(pane.work.search_task, task);
}

void clear_cursor_and_selection(MidColumnPanel& pane) {
    pane.select.cursor.reset();
    pane.select.selection.clear();
    pane.select.range_anchor.reset();
}

void move_pane_to(MidColumnPanel& pane, std::string location) {
    // Taken before the location is overwritten. The cursor is cleared below, so a caller that
    // wants to land on a certain file sets the cursor after the move.
    pane.select.landing = PathRules::key(pane.location.current_location);
    pane.location.current_location = std::move(location);
    clear_cursor_and_selection(pane);
}

void switch_pane_source(MidColumnPanel& pane, std::string location, std::string root_label) {
    // An archive still being opened is given up: without the token its answer is dropped and
    // cannot pull the pane away from the new place.
    pane.work.archive_listing_task.reset();
    move_pane_to(pane, std::move(location));
    pane.location.root_label = std::move(root_label);
    pane.listing.archive_rows.clear();
    pane.listing.remote_rows.clear();
    pane.listing.listing_notice.reset();
    pane.work.folder_fingerprint = 0;
    pane.work.folder_size_path.clear();
    pane.listing.rows.clear();
    pane.listing.rows_key.clear();
}

namespace {

// `pending` is taken by value because restart_archive_listing passes work.archive_open itself,
// which is assigned to below.
void start_archive_listing(MidColumnPanel& pane, PendingArchiveOpen pending) {
    PaneBackgroundWork& work = pane.work;
    work.archive_listing_generation += 1;
    work.archive_listing_task = std::make_shared<TaskToken>();
    work.archive_open = std::move(pending);
    // Without a runner yet the request waits; attaching one asks again.
    if (pane.jobs.list_archive) {
        // Reads from work.archive_open, as `pending` has been moved from.
        pane.jobs.list_archive({pane.id, work.archive_open.archive, work.archive_open.inner,
                                work.archive_listing_generation, work.archive_listing_task});
    }
}

}  // namespace

void open_archive_in_pane(MidColumnPanel& pane, const std::string& archive,
                          const std::string& inner, const RecordHistory& record_history) {
    // The pane stays where it is until the rows arrive; the false marks an open, which then
    // switches the source.
    start_archive_listing(pane, {archive, inner, record_history, false});
}

void start_archive_refresh(MidColumnPanel& pane) {
    if (const auto* shown = std::get_if<ArchiveFolderSource>(&pane.location.source)) {
        // A refresh has no history callback, and its answer replaces only the rows, so place,
        // cursor and selection stay.
        start_archive_listing(pane, {shown->archive, shown->inner, {}, true});
    }
}

void restart_archive_listing(MidColumnPanel& pane) {
    // A held token means no answer has been applied yet. Asking again raises the generation, so
    // only the newest answer counts.
    if (pane.work.archive_listing_task) start_archive_listing(pane, pane.work.archive_open);
}

ArchiveListing run_archive_listing(const ArchiveListingRequest& request) {
    return ArchiveListing{request.pane_id, request.archive, request.inner, request.generation,
                          request.task, list_cached_archive_dir(request.archive, request.inner)};
}

void start_archive_listing_thread(ArchiveListingRequest request,
                                  std::shared_ptr<Channel<ArchiveListing>> results) {
    spawn_named_thread("pane-list", [request = std::move(request), results] {
        results->send(run_archive_listing(request));
    }).detach();
}

bool apply_archive_listing(MidColumnPanel& pane, ArchiveListing listing) {
    PaneBackgroundWork& work = pane.work;
    if (listing.generation != work.archive_listing_generation ||
        !task_is_held(work.archive_listing_task, listing.task)) {
        return false;
    }
    work.archive_listing_task.reset();
    // Taken out whole, so the pane does not keep the history callback once the request is settled.
    const PendingArchiveOpen pending = std::exchange(work.archive_open, {});
    // On failure the pane keeps its place and rows, for an open and a refresh alike. The result is
    // still true, because the answer was used.
    if (!listing.rows) {
        if (pane.pane_selection) {
            pane.pane_selection->show_status_tr("failed to open archive: {e}",
                                                {{"e", listing.rows.error().message}});
        }
        pane.changed();
        return true;
    }
    if (!pending.refresh) {
        const std::string location = archive_url(listing.archive, listing.inner);
        // Called while the pane still has its old source and location, before the switch
        // overwrites them.
        if (pending.record_history) pending.record_history(pane, location);
        pane.location.source = ArchiveFolderSource{listing.archive, listing.inner};
        switch_pane_source(pane, location, tr("zip"));
    }
    // Has to follow switch_pane_source, which clears archive_rows.
    pane.listing.archive_rows = std::move(listing.rows).value();
    pane.listing.rows_key.clear();
    pane.changed();
    return true;
}

// The result has at least one path, so callers need no case for an empty list.
std::vector<std::string> selected_paths_or(MidColumnPanel& pane, const std::string& fallback) {
    std::vector<std::string> paths;
    for (const PaneItemRef& item : command_targets(pane).selected) paths.push_back(item.path);
    if (paths.empty()) paths.push_back(fallback);
    return paths;
}

void prefetch_row_icons(const ShownRows& rows, const ShellIconService& icons,
                        const std::function<PaneClock::time_point()>& now) {
    if (!icons.lookup) return;
    const PaneClock::time_point start = now();
    const size_t count = std::min(rows.size(), kIconPrefetchRows);
    for (size_t i = 0; i < count; ++i) {
        // Checked before each lookup, so one begun at 39 ms still runs to its end and the total
        // can pass the budget by that one call.
        if (now() - start > kIconPrefetchBudget) return;
        icons.lookup(rows[i].path(), rows[i].is_dir, kRowIconSize);
    }
}

}  // namespace tovimar
