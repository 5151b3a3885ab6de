#pragma once
// A question waiting for Yes or No. `kind` says what Yes does; it names its target by a stable
// key ("close_tab_busy:{tab id}"), never by a position that can shift while the question is open.

#include <string>
#include <vector>

#include "remote/remote_pane_jobs.h"

namespace tovimar {

struct PendingConfirm {
    std::string title;
    std::string message;
    std::string kind;
    bool operator==(const PendingConfirm&) const = default;
};

// What a remote deletion question names: the pane it was asked in (none: the remote window), a
// copy of that connection and the items as listed, so Yes removes exactly those on that host.
struct RemoteDeletion {
    std::string pane_id;
    RemoteTarget target;
    std::vector<RemoteItem> items;
};

}  // namespace tovimar
