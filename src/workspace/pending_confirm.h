#pragma once
// A question waiting for Yes or No. `kind` says what Yes does; it names its target by a stable
// key ("close_tab_busy:{tab id}"), never by a position that can shift while the question is open.

#include <string>

namespace tovimar {

struct PendingConfirm {
    std::string title;
    std::string message;
    std::string kind;
    bool operator==(const PendingConfirm&) const = default;
};

}  // namespace tovimar
