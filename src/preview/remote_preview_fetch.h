#pragma once
// The cursor file of a remote pane as the preview dock and quick look fetch it: its address, its
// copy in the preview cache, the key its "remote-preview" job runs under, and that job.

#include <functional>
#include <string>

#include "pane/mid_column_panel.h"
#include "platform/result.h"
#include "remote/remote_preview_cache.h"

namespace tovimar {

struct RemotePreviewFetch {
    std::string display;  // the file's sftp:// address
    RemotePreviewFile cached;
    std::string key;  // the cache folder, NUL, the remote path
    std::function<Result<std::string>()> job;
};

// Size and modified text come from the pane's listed row (0 and "" when the row is gone).
RemotePreviewFetch remote_preview_fetch(const RemoteFolderSource& remote,
                                        const MidColumnPanel& pane, const PaneItemRef& cursor);

}  // namespace tovimar
