/*
 * Resolves the pane's cursor to a local path or a notice for the card, and copies archive and
 * remote items to a cache in the background. quick_look_item only reads the state;
 * start_quick_look_extract starts a missing copy and poll_quick_look_extracts collects its result,
 * after which the next draw can find the cached file. Both the item and the start build the same
 * key for an entry, so a recorded error is shown as the notice and also stops another start.
 */
#include "preview/quick_look.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "data/text_format.h"
#include "data/translation.h"
#include "ops/archive_listing.h"
#include "ops/archive_preview.h"
#include "platform/paths.h"
#include "preview/remote_preview_fetch.h"

namespace tovimar {
namespace {

// Counts from 1 over the listed rows: a cursor on the third of 12 rows gives "3 / 12".
std::string position_counter(const MidColumnPanel& pane, const PaneItemRef& cursor) {
    const auto& rows = pane.listing.rows;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const PaneEntry& row) {
        return item_matches_row(cursor, row);
    });
    if (it == rows.end()) return {};
    return std::to_string(it - rows.begin() + 1) + " / " + std::to_string(rows.size());
}

}  // namespace

void open_quick_look(QuickLookState& look) { look.centre = true; }

FloatGeom place_quick_look_card(QuickLookState& look, float window_width, float window_height) {
    FloatGeom& card = look.card.geometry;
    // The exchange reads and clears the flag in one step, so later draws leave a moved card alone.
    // A card 1013 wide gets x = 100 in a window 1213 wide; in one 1000 wide the half difference is
    // negative and x becomes 8.
    if (std::exchange(look.centre, false)) {
        card.x = std::max((window_width - card.w) / 2, 8.0f);
        card.y = std::max((window_height - card.h) / 2, 8.0f);
    }
    return card;
}

QuickLookItem quick_look_item(const MidColumnPanel& pane, const QuickLookState& look) {
    QuickLookItem item;
    if (!pane.select.cursor) return item;
    const PaneItemRef& cursor = *pane.select.cursor;
    item.counter = position_counter(pane, cursor);
    item.is_folder = cursor.is_dir;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source)) {
        // Building the fetch starts no download; its job is simply not used here.
        RemotePreviewFetch fetch = remote_preview_fetch(*remote, pane, cursor);
        item.display = std::move(fetch.display);
        if (cursor.is_dir) {
            item.notice = tr("Remote directories cannot be previewed.");
        } else if (fetch.cached.exists) {
            // The cached copy is tested before the errors, so a file that is there wins over an
            // earlier failure.
            item.local = std::move(fetch.cached.path);
        } else if (const auto error = look.downloads.errors.find(fetch.key);
                   error != look.downloads.errors.end()) {
            item.notice = error->second;
        } else {
            // Shown whenever there is neither a copy nor an error, thus also before the job has
            // started.
            item.notice = tr("Downloading to temporary cache...");
        }
    } else if (const auto* archive = std::get_if<ArchiveFolderSource>(&pane.location.source)) {
        item.display = archive_url(archive->archive, cursor.path);
        if (auto cached = cached_archive_entry_path(archive->archive, cursor.path)) {
            item.local = std::move(cached);
            return item;
        }
        const std::string key = archive_extract_key(archive->archive, cursor.path);
        if (const auto error = look.extracts.errors.find(key);
            error != look.extracts.errors.end()) {
            item.notice = tr_named("extract failed: {e}", {{"e", error->second}});
        } else if (look.extracts.pending.count(key) != 0) {
            item.notice = tr("Extracting to temporary cache\u2026");
        } else {
            // Reached when this state has neither an error nor a pending job for the key, for
            // example before start_quick_look_extract has run for the entry.
            item.notice = "archive entry extracting to temp cache - see right preview dock";
        }
    } else {
        item.display = cursor.path;
        item.local = cursor.path;
    }
    return item;
}

void start_quick_look_extract(QuickLookState& look, const MidColumnPanel& pane) {
    if (!pane.select.cursor || pane.select.cursor->path.empty()) return;
    const PaneItemRef& cursor = *pane.select.cursor;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane.location.source)) {
        RemotePreviewFetch fetch = remote_preview_fetch(*remote, pane, cursor);
        // An error stays a reason not to start, so a failed file is not tried again on every call
        // while its entry remains in the map.
        if (cursor.is_dir || fetch.cached.exists || look.downloads.errors.count(fetch.key) != 0) return;
        start_preview_fetch(look.downloads, fetch.key, "remote-preview", std::move(fetch.job));
        return;
    }
    const auto* archive = std::get_if<ArchiveFolderSource>(&pane.location.source);
    if (archive == nullptr) return;
    const std::string& inner = cursor.path;
    if (cached_archive_entry_path(archive->archive, inner)) return;
    const std::string key = archive_extract_key(archive->archive, inner);
    if (look.extracts.errors.count(key) != 0) return;
    // The job owns copies of both strings, because the cursor and the pane may change while it
    // runs on its thread.
    start_preview_fetch(look.extracts, key, "ql-extract", [path = archive->archive, inner] {
        return extract_archive_entry_for_preview(path, inner);
    });
}

bool poll_quick_look_extracts(QuickLookState& look) {
    // Both polls run before their results are combined; writing the calls straight into the ||
    // would skip the downloads whenever an extract had finished.
    const bool extracted = poll_preview_fetches(look.extracts, tr("extract thread interrupted"));
    const bool downloaded = poll_preview_fetches(look.downloads, tr("download thread interrupted"));
    return extracted || downloaded;
}

std::string quick_look_title(const std::string& display) {
    const size_t slash = display.find_last_of('/');
    return slash == std::string::npos ? display : display.substr(slash + 1);
}

std::optional<std::string> quick_look_subtitle(const std::string& local) {
    struct stat st {};
    if (::stat(local.c_str(), &st) != 0) return std::nullopt;
    // Counts in units of 100 ns: a time 2.5 s after the Unix epoch adds 20,000,000 + 5,000,000 to
    // the epoch's own value.
    const uint64_t modified = kUnixEpochFiletime +
                              static_cast<uint64_t>(st.st_mtim.tv_sec) * 10'000'000u +
                              static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u;
    const std::string first =
        S_ISDIR(st.st_mode) ? tr("folder") : format_size(static_cast<uint64_t>(st.st_size));
    return first + " \u00b7 " + format_filetime_local_seconds(modified);
}

std::vector<std::string> quick_look_folder_lines(const std::string& folder) {
    std::vector<std::string> lines;
    // The pointer closes the folder on every way out, and does not call closedir when opendir
    // failed.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return lines;
    // The limit counts kept names, so "." and ".." do not use up places.
    while (lines.size() < kQuickLookFolderEntries) {
        const dirent* entry = ::readdir(dir.get());
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool is_dir = entry->d_type == DT_DIR;
        // Some file systems do not report a type, and only then is the extra lstat paid for. Like
        // d_type, lstat describes a link itself, so a link to a folder gets no "/" either way.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            is_dir =
                ::lstat(PathRules::join(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        lines.push_back(is_dir ? name + "/" : name);
    }
    return lines;
}

bool press_closes_quick_look(const FloatGeom& card, float x, float y) {
    // The left and top edges belong to the card, the right and bottom ones do not: with x = 80 and
    // w = 1013 it covers 80 up to, but not including, 1093.
    return x < card.x || y < card.y || x >= card.x + card.w || y >= card.y + card.h;
}

}  // namespace tovimar
