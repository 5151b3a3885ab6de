/*
 * Sorts a request text by comparing a lowered copy with fixed words and prefixes in turn. Only the
 * kind comes back, so a caller takes the location or pane id from its own, unlowered text.
 */
#include "workspace/pending_request.h"

#include <string>

#include "data/unicode_case.h"
#include "pane/pane_selection.h"

namespace tovimar {

PendingRequestKind classify_pending_request(std::string_view request) {
    const std::string lower = to_lower_unicode(request);
    const std::string_view text(lower);
    if (text.starts_with("trash:")) return PendingRequestKind::recycle_bin;
    if (text == "remote:") return PendingRequestKind::remote_form;
    if (text == "savedsearch:") return PendingRequestKind::saved_search;
    if (text == "quicklook:") return PendingRequestKind::quick_look;
    if (text == "dock:right") return PendingRequestKind::close_right_dock;
    if (text.starts_with(kRemotePasswordRequest)) return PendingRequestKind::remote_password;
    if (text.starts_with("sftp://") || text.starts_with("ssh://"))
        return PendingRequestKind::remote_location;
    // An exact word with anything after it, such as "quicklook:x", also ends here.
    return PendingRequestKind::dropped;
}

}  // namespace tovimar
