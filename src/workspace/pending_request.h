#pragma once
// What a location request handed over by the panes asks of the workspace.

#include <string_view>

namespace tovimar {

enum class PendingRequestKind {
    dropped,
    recycle_bin,       // begins with "trash:"
    remote_form,       // exactly "remote:"
    saved_search,      // exactly "savedsearch:"
    quick_look,        // exactly "quicklook:"
    close_right_dock,  // exactly "dock:right"
    remote_location,   // begins with "sftp://" or "ssh://"; the text itself is parsed
    remote_password,   // "remote-password:" and the id of the pane whose server asks for one
};


// Compared in lower case; anything else is dropped.
PendingRequestKind classify_pending_request(std::string_view request);

}  // namespace tovimar
