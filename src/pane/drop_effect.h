#pragma once
// Whether a drop copies or moves. Onto another pane the "Drag between panes" setting decides;
// onto a folder row the usual desktop rule holds: on the same filesystem the items move, onto
// another they are copied; Shift forces a move. Ctrl forces a copy onto either.

namespace tovimar {

enum class DropInto { pane, folder_row };

struct DropKeys {
    bool ctrl = false;
    bool shift = false;
    bool operator==(const DropKeys&) const = default;
};

// `pane_drops_copy`: the setting copies between panes. `same_filesystem`: every item lies on the
// target folder's filesystem (false when that is not known). Ctrl wins over Shift.
bool drop_copies(DropInto into, bool pane_drops_copy, DropKeys keys, bool same_filesystem);

}  // namespace tovimar
