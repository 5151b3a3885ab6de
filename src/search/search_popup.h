#pragma once
// The search popup's state and its pure rules: the scope a search runs in, the rows the filter
// and sort show, and the selection's moves. The commands that change it live with the workspace.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/channel.h"
#include "platform/result.h"
#include "search/index_search.h"

namespace tovimar {

// One listed hit, built on the worker.
struct SearchPopupRow {
    std::string path;
    std::string name;    // last component (lossy text), or the whole path without one
    std::string folder;  // parent folder (lossy text), "" without one
    std::optional<uint64_t> modified;  // file time (100 ns ticks since 1601); none when unreadable
    uint64_t size = 0;
    bool is_dir = false;
    bool operator==(const SearchPopupRow&) const = default;
};

struct SearchPopupFound {
    std::string label;  // "index" or the fallback's label
    std::vector<SearchPopupRow> rows;
};

// What one popup search hands back: the query and scope it ran with, and its outcome.
struct SearchPopupOutcome {
    std::string query;
    std::optional<std::string> scope;
    Result<SearchPopupFound> found = SearchPopupFound{};
};

enum class SearchScopeMode : uint8_t { all_drives = 0, current_drive = 1, current_folder = 2 };

struct SearchPopupState {
    bool open = false;
    std::string query;  // the input's text
    bool task_running = false;
    bool searching = false;
    std::vector<SearchPopupRow> rows;
    std::optional<std::string> source_label;
    size_t selected = 0;
    uint64_t generation = 0;  // raised on every open and close: older answers are dropped
    SearchScopeMode scope_mode = SearchScopeMode::all_drives;
    uint8_t filter = 0;  // 0 all, 1 folders only, 2 files only
    uint8_t sort = 0;    // 0 result order, 1 modified (newest first), 2 size (largest first)
    std::string drive;   // the active pane's root label when the popup opened
    std::optional<std::string> folder;  // its folder, when it listed a local folder
    std::vector<std::string> drive_roots;  // the drives the pane knew then ("All drives" hint)
    bool focus_pending = false;         // the view empties and focuses the input
    // The running task: where its answer comes, and what it searched.
    std::shared_ptr<Channel<SearchPopupOutcome>> task;
    uint64_t task_generation = 0;
    std::string task_query;
    std::optional<std::string> task_scope;
    // How searches run (none: `index_search`) and how the indexer is woken when the popup opens
    // (none: not at all); the workspace installs the real warm-up.
    NameSearch search;
    std::function<void()> prewarm;
    // Called on the worker once its answer is in the channel, so the view takes it at once
    // instead of at its next poll; none: the poll alone.
    std::function<void()> wake;
};

inline constexpr size_t kSearchPopupRowLimit = 300;
// The popup waits no longer for the index than this before the fallback answers: typing must
// never feel a busy or stalled service.
inline constexpr std::chrono::milliseconds kSearchPopupIndexWait{1000};

// Closes it; the running search's answer will be dropped (its worker runs to its end).
void close_search_popup(SearchPopupState& popup);

// Scope 1: the drive's root folder (the drive + "/", "/" stays "/"); scope 2: the folder without
// its trailing "/" ("/" stays); otherwise none (every drive).
std::optional<std::string> search_scope(const SearchPopupState& popup);

// Positions in `rows` that pass the filter, in result order or stably sorted by the sort.
std::vector<size_t> search_popup_visible_rows(const SearchPopupState& popup);

// The selection one row up or down, kept within the visible rows.
void move_search_popup_selection(SearchPopupState& popup, int step);

// The chosen visible row (the selection clamped to the last); none without visible rows.
std::optional<SearchPopupRow> chosen_search_popup_row(const SearchPopupState& popup);

// Byte ranges (start, length) of every ASCII case-insensitive occurrence of `needle` in `name`,
// left to right without overlaps; none for an empty needle.
std::vector<std::pair<size_t, size_t>> ascii_match_ranges(std::string_view name,
                                                          std::string_view needle);

}  // namespace tovimar
