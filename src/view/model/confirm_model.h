#pragma once
// What the confirm dialog shows for the pending question: its width and warnings, the names of
// the items it acts on, which ticks it offers and the Yes button.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/pending_confirm.h"

namespace tovimar {

inline constexpr size_t kConfirmNamesShown = 8;

struct ConfirmName {
    std::string name;  // the last component, or the whole path when it has none
    bool is_folder = false;
    bool operator==(const ConfirmName&) const = default;
};

struct ConfirmNames {
    std::vector<ConfirmName> rows;    // at most 8
    std::optional<std::string> more;  // "… and {n} more"
    bool operator==(const ConfirmNames&) const = default;
};

// Listed only for "permanent_delete" and "recycle_ask". Reads the disk for the folder flags, so
// it is computed once, when the question opens.
ConfirmNames confirm_names(std::string_view kind, const std::vector<std::string>& targets);

struct ConfirmLook {
    bool destructive = false;  // danger-style Yes
    bool permanent = false;    // warning box and the "I understand" tick
    int panel_width = 400;
    bool offers_dont_ask = false;
    std::string yes_label;  // "Delete permanently" or "OK"
    bool safe_first = false;  // Yes cannot be undone: the keyboard starts on Cancel
};

ConfirmLook confirm_look(std::string_view kind);

}  // namespace tovimar
