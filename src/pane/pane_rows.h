#pragma once
// A pane's rows: built from its source, kept out when hidden or filtered, sorted, and cached
// under the rows key so that they are rebuilt only when something that shapes them changed.
// A local folder is read by a background job; its listing is kept until navigation, refresh or
// the watcher asks for a new read, so filter, sort and flag changes never read the folder again.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/channel.h"
#include "pane/listing_filter.h"
#include "pane/mid_column_panel.h"

namespace tovimar {

// The four source forms: the local location; "sftp:{host}:{port}:{path}\0gen{n}";
// "archive:{archive}!{inner}"; "search:{query}\0scope{scope or -}\0gen{n}".
std::string pane_source_key(const MidColumnPanel& pane);

// Nine values joined by NUL: source key, filter text, smart case, regex, show hidden, folders
// first, sort mode digit, ascending, case-sensitive sort (flags as "0" or "1").
std::string pane_rows_key(const MidColumnPanel& pane);

FilterSettings pane_filter(const MidColumnPanel& pane);
bool entry_matches_filter(const MidColumnPanel& pane, std::string_view name);

// Brings the rows up to date; every reader of the rows calls it first. A local folder whose
// listing is missing or stale starts one listing job; until it answers the rows come from the
// last listing of the same folder (none for another folder). A listing of more than
// kShapeOffThreadRows entries is filtered and sorted by a shaping job (when the pane has a
// runner for it); the rows keep their old order until it answers.
void rebuild_pane_rows(MidColumnPanel& pane);

// Installs the rows a shaping job made, on the UI thread; false when they are late (another
// generation, a job the pane no longer holds, or the rows key moved on) and were dropped.
bool apply_shaped_rows(MidColumnPanel& pane, ShapedRows shaped);

// The folder must be read again (refresh, watcher); the next rebuild starts the job.
void request_local_reread(MidColumnPanel& pane);

// The body of a local listing job, on whatever thread runs it.
LocalListing run_local_listing(const LocalListingRequest& request);

// Starts `run_local_listing` on a named thread that sends its result into `results`, which the
// UI thread drains into apply_local_listing.
void start_local_listing_thread(LocalListingRequest request,
                                std::shared_ptr<Channel<LocalListing>> results);

// What a pane says of a folder it cannot read: "This folder no longer exists" for one that is
// gone, else "Cannot read local directory: {e}" with the system's reason ("Permission denied").
std::string unreadable_folder_text(const Error& error);

// Applies a listing on the UI thread; false when it is late (an older generation, or a job the
// pane no longer holds) and was dropped. A folder that cannot be read has no rows and its text
// becomes the listing notice (the list's error state) and the status line.
bool apply_local_listing(MidColumnPanel& pane, LocalListing listing);

// Starts a new remote listing (remote sources only); an older one's result will be dropped.
void start_remote_listing(MidColumnPanel& pane);
// Starts a new search (search sources only); an empty query clears the rows instead.
void run_pane_search(MidColumnPanel& pane);

// The gates of the remote-listing and search result handlers: the result carries the current
// generation and comes from the job the pane holds.
bool accepts_remote_listing(const MidColumnPanel& pane, uint64_t generation, const TaskLink& task);
bool accepts_search_result(const MidColumnPanel& pane, uint64_t generation, const TaskLink& task);

// Cursor, selection and range anchor go.
void clear_cursor_and_selection(MidColumnPanel& pane);
// The pane shows `location` from now on, without cursor and selection; once the rows of the new
// place have come, the cursor lands on the place just left when it is listed, else on the first
// row.
void move_pane_to(MidColumnPanel& pane, std::string location);
// What a new kind of source (archive, remote folder, search) starts from: nothing of the source
// before it.
void switch_pane_source(MidColumnPanel& pane, std::string location, std::string root_label);

// Starts the listing job of a folder of an archive; when its rows arrive the pane records history
// (when given; the history's own rule) and switches to that folder. A folder that cannot be
// listed changes nothing but the status line: "failed to open archive: {e}".
using RecordHistory = std::function<void(MidColumnPanel& pane, const std::string& location)>;
void open_archive_in_pane(MidColumnPanel& pane, const std::string& archive,
                          const std::string& inner, const RecordHistory& record_history = {});
// Lists the archive folder the pane shows again; the rows are replaced when they arrive.
void start_archive_refresh(MidColumnPanel& pane);
// Asks again for a listing started before the pane had a runner for it.
void restart_archive_listing(MidColumnPanel& pane);

// The body of an archive listing job, on whatever thread runs it (parsed directories are cached).
ArchiveListing run_archive_listing(const ArchiveListingRequest& request);
// Starts `run_archive_listing` on a named thread that sends its result into `results`.
void start_archive_listing_thread(ArchiveListingRequest request,
                                  std::shared_ptr<Channel<ArchiveListing>> results);
// Applies a listing on the UI thread; false when it is late and was dropped.
bool apply_archive_listing(MidColumnPanel& pane, ArchiveListing listing);

// The shown selected paths, or the fallback alone when none is selected.
std::vector<std::string> selected_paths_or(MidColumnPanel& pane, const std::string& fallback);

// Icon prefetch bounds: at most this many rows from the top, and no new row after the time.
inline constexpr size_t kIconPrefetchRows = 80;
inline constexpr std::chrono::milliseconds kIconPrefetchBudget{40};
inline constexpr uint32_t kRowIconSize = 16;

// Asks for the 16 px icons of the first rows, so that they are ready when the rows are drawn; the
// UI thread never waits for them (the icon worker answers).
void prefetch_row_icons(const ShownRows& rows, const ShellIconService& icons,
                        const std::function<PaneClock::time_point()>& now = PaneClock::now);

}  // namespace tovimar
