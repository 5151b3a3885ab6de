/*
 * Decides what the preview panel shows and holds its stepping, pin and resize logic. The target
 * comes from the cursor of the active pane: local items resolve at once, while remote and archive
 * items need a cached copy, so they show a notice until a worker has fetched one. Polling collects
 * those workers' results, after which asking for the target again finds the file or the stored
 * failure. The page and frame counters belong to one step key and start over when it changes.
 */
#include "preview/preview_panel.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/archive_listing.h"
#include "ops/archive_preview.h"
#include "pane/pane_navigation.h"
#include "preview/disk_usage.h"
#include "preview/file_start.h"
#include "preview/pdf_summary.h"
#include "preview/preview_limits.h"
#include "preview/preview_tools.h"
#include "preview/remote_preview_fetch.h"
#include "workspace/center_shell.h"

namespace tovimar {
namespace {

constexpr size_t kPageCountReadLimit = 8u << 20;

// No selection gives an empty id, which preview_target_pane ends up treating like the left slot
// when the center has no such pane.
std::string active_pane_id(const PreviewPanel& panel) {
    return panel.pane_selection ? panel.pane_selection->active_pane_id : std::string();
}

std::string canonical_or_same(const std::string& path) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be resolved, such as a deleted
    // file, is returned as it came.
    const std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

PreviewNotice notice(std::string_view title, std::string body) {
    return PreviewNotice{std::string(tr_static(title)), std::move(body)};
}

std::string joined_body(const std::string& display, const std::string& text) {
    return display + "\n\n" + text;
}

PreviewTarget remote_target(PreviewPanel& panel, const RemoteFolderSource& remote,
                            const MidColumnPanel& pane, const PaneItemRef& cursor) {
    RemotePreviewFetch fetch = remote_preview_fetch(remote, pane, cursor);
    if (cursor.is_dir) {
        return notice("Remote directory",
                      tr_named("{display}\n\nRemote directories cannot be previewed.",
                               {{"display", fetch.display}}));
    }
    // The order of the checks matters. A cached copy wins over an older failure, and a stored
    // failure ends the call before a new job starts, so a broken download is not retried each time
    // the target is asked for.
    if (fetch.cached.exists) return PreviewFile{fetch.display, fetch.cached.path};
    if (const auto error = panel.remote_fetches.errors.find(fetch.key);
        error != panel.remote_fetches.errors.end()) {
        return notice("Remote preview", joined_body(fetch.display, error->second));
    }
    // Calling this again while the download runs is harmless: the pending key is ignored and the
    // same notice is shown.
    start_preview_fetch(panel.remote_fetches, fetch.key, "remote-preview", std::move(fetch.job));
    return notice("Remote preview", tr_named("{display}\n\nDownloading to temporary cache...",
                                             {{"display", fetch.display}}));
}

PreviewTarget archive_target(PreviewPanel& panel, const ArchiveFolderSource& archive,
                             const PaneItemRef& cursor) {
    const std::string display = archive_url(archive.archive, cursor.path);
    if (cursor.is_dir) {
        return notice(
            "Archive directory",
            tr_named("{display}\n\nArchives are a read-only view; Enter opens the directory.",
                     {{"display", display}}));
    }
    // Follows the same order as the remote case: cached copy, stored failure, then a new job.
    if (auto cached = cached_archive_entry_path(archive.archive, cursor.path)) {
        return PreviewFile{display, std::move(*cached)};
    }
    const std::string key = archive_extract_key(archive.archive, cursor.path);
    if (const auto error = panel.archive_fetches.errors.find(key);
        error != panel.archive_fetches.errors.end()) {
        return notice("Archive preview", joined_body(display, error->second));
    }
    // The lambda owns copies of both paths, because the worker may still run after the cursor has
    // moved or the pane is gone.
    start_preview_fetch(panel.archive_fetches, key, "archive-preview",
                        [path = archive.archive, inner = cursor.path] {
                            return extract_archive_entry_for_preview(path, inner);
                        });
    return notice("Archive preview", tr_named("{display}\n\nExtracting to temporary cache...",
                                              {{"display", display}}));
}

}  // namespace

std::shared_ptr<MidColumnPanel> preview_target_pane(const PreviewPanel& panel) {
    const std::string active = active_pane_id(panel);
    // The center is asked first; the slot panes serve when it is gone or does not know the id.
    // They are weak pointers, so the result can be null and callers must test it.
    if (auto center = panel.center.lock()) {
        if (PanePtr pane = center->pane_entity_by_id(active)) return pane;
    }
    return active == "mid-right" ? panel.right_slot_pane.lock() : panel.left_slot_pane.lock();
}

std::optional<std::string> preview_target_path(const PreviewPanel& panel) {
    // A pin overrides the cursor, so moving through the panes does not change the path.
    if (panel.pinned_path) return panel.pinned_path;
    std::shared_ptr<MidColumnPanel> pane;
    // While the center exists, an id it does not know gives no path; the slot panes are used only
    // once the center is gone.
    if (auto center = panel.center.lock()) {
        pane = center->pane_entity_by_id(active_pane_id(panel));
    } else {
        pane = preview_target_pane(panel);
    }
    if (!pane || !pane->select.cursor) return std::nullopt;
    return pane->select.cursor->path;
}

PreviewTarget preview_location_notice(PreviewPanel& panel) {
    const auto pane = preview_target_pane(panel);
    if (!pane || !pane->select.cursor) return PreviewNothing{};
    // The reference stays valid because `pane` shares ownership until the function returns. The
    // pinned path plays no part here.
    const PaneItemRef& cursor = *pane->select.cursor;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&pane->location.source)) {
        return remote_target(panel, *remote, *pane, cursor);
    }
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&pane->location.source)) {
        return archive_target(panel, *archive, cursor);
    }
    if (cursor.is_dir) return PreviewFolder{cursor.path};
    // Shows the path as the pane has it, but reads from the one with symbolic links resolved.
    return PreviewFile{cursor.path, canonical_or_same(cursor.path)};
}

bool poll_preview_panel_fetches(PreviewPanel& panel) {
    // Both polls run before the results are combined; a direct `||` of the calls would skip the
    // remote jobs whenever an archive job had finished.
    const bool archive =
        poll_preview_fetches(panel.archive_fetches, tr("extract thread interrupted"));
    const bool remote =
        poll_preview_fetches(panel.remote_fetches, tr("download thread interrupted"));
    return archive || remote;
}

uint32_t estimated_pdf_page_count(const std::string& path) {
    auto start = read_file_start(path, kPageCountReadLimit);
    const auto* read = std::get_if<FileStart>(&start);
    if (read == nullptr) return 1;
    // A failed read, a missing count and a count of 0 all give 1, so the panel has at least one
    // page.
    return std::max<uint32_t>(pdf_page_count_estimate(to_valid_utf8(read->bytes)).value_or(1), 1);
}

bool reset_preview_steps(PreviewPanel& panel, const std::string& key) {
    // The same key keeps the user's place, so this can be called on each refresh.
    if (panel.step_key == key) return false;
    panel.step_key = key;
    panel.page = panel.page_count = panel.frame_secs = panel.text_page = panel.text_page_count = 1;
    panel.note.clear();
    return true;
}

void reset_pdf_preview(PreviewPanel& panel, const std::string& key, const std::string& path) {
    // The file, up to 8 MiB of it, is read only when the key changed. The estimate must come after
    // the reset, which sets the count to 1.
    if (reset_preview_steps(panel, key)) panel.page_count = estimated_pdf_page_count(path);
}

void preview_step_forward(PreviewPanel& panel) {
    // The count is only an estimate, so with a render tool at hand the page may pass it: page 12
    // of 12 becomes 13 of 13. Without a tool it stops at the count.
    if (panel.page < panel.page_count) {
        ++panel.page;
    } else if (panel.page < std::numeric_limits<uint32_t>::max() &&
               (find_pdftoppm() || find_mutool())) {
        ++panel.page;
        panel.page_count = std::max(panel.page_count, panel.page);
    }
    if (panel.text_page < panel.text_page_count) ++panel.text_page;
    constexpr uint32_t kTop = std::numeric_limits<uint32_t>::max();
    // Compared before adding, so the unsigned value stops at its maximum instead of wrapping. From
    // the starting value 1 the steps go 6, 11, 16.
    panel.frame_secs = panel.frame_secs > kTop - kVideoFrameStepSecs
                           ? kTop
                           : panel.frame_secs + kVideoFrameStepSecs;
}

void preview_step_back(PreviewPanel& panel) {
    if (panel.page > 1) --panel.page;
    if (panel.text_page > 1) --panel.text_page;
    // Tested before subtracting for the same reason: 6 goes back to 1, and 1 goes to 0.
    panel.frame_secs =
        panel.frame_secs < kVideoFrameStepSecs ? 0 : panel.frame_secs - kVideoFrameStepSecs;
}

bool set_preview_mode(PreviewPanel& panel, PreviewMode mode) {
    if (panel.mode == mode) return false;
    panel.mode = mode;
    // Runs only on a real change of mode, so choosing disk usage again does not start another
    // scan.
    if (mode == PreviewMode::DiskUsage) start_disk_usage_scan(panel);
    return true;
}

void toggle_preview_pin(PreviewPanel& panel) {
    // The target is looked up only when nothing is pinned, so it is the cursor's path. With no
    // target the panel stays unpinned.
    panel.pinned_path = panel.pinned_path ? std::nullopt : preview_target_path(panel);
}

void begin_details_drag(PreviewPanel& panel, float y) {
    panel.details_drag = DetailsDrag{y, panel.details_height};
}

bool drag_details_to(PreviewPanel& panel, float y) {
    if (!panel.details_drag) return false;
    // Measured from the drag's start, not from the last move, so returning the pointer restores
    // the height even after a limit was hit. Moving up enlarges: start 500, height 200 and y 450
    // ask for 250, which is then clamped.
    panel.details_height =
        std::clamp(panel.details_drag->start_height + panel.details_drag->start_y - y,
                   kDetailsHeightMin, kDetailsHeightMax);
    return true;
}

// Keeps the height reached; later moves are ignored until a new drag begins.
void end_details_drag(PreviewPanel& panel) { panel.details_drag.reset(); }

}  // namespace tovimar
