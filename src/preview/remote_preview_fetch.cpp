/*
 * Collects what a caller needs to show or download one remote file, without downloading it: the
 * job is left for the caller to start. Cache lookup, key and job all get the same size and
 * modified text, so they speak of the same listed state of the file.
 */
#include "preview/remote_preview_fetch.h"

#include <algorithm>

#include "pane/pane_navigation.h"

namespace tovimar {

RemotePreviewFetch remote_preview_fetch(const RemoteFolderSource& remote,
                                        const MidColumnPanel& pane, const PaneItemRef& cursor) {
    // The cursor path goes into a copy, used only for the display address.
    RemoteTarget entry = remote.target;
    entry.remote_path = cursor.path;
    const auto& rows = pane.listing.remote_rows;
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const RemoteEntry& r) { return r.path == cursor.path; });
    const uint64_t size = row == rows.end() ? 0 : row->size;
    const std::string modified = row == rows.end() ? std::string() : row->modified;
    RemotePreviewFetch fetch;
    fetch.display = format_remote_display_path(entry);
    fetch.cached = remote_preview_cache_file(remote.target, cursor.path, size, modified);
    // A path cannot contain NUL, so the folder and the remote path cannot run together into
    // another pair's key.
    fetch.key = remote_preview_cache_key_path(remote.target, cursor.path, size, modified) + '\0' +
                cursor.path;
    // Everything is captured by value, since the job may outlive the pane's listing.
    fetch.job = [target = remote.target, path = cursor.path, size, modified] {
        return remote_job_preview(target, path, size, modified);
    };
    return fetch;
}

}  // namespace tovimar
