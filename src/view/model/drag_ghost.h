#pragma once
// What the ghost beside the pointer shows while pane items are dragged: the items, whether a
// release here would drop them, copy or move, and the folder they would land in.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pane/pane_selection.h"

namespace tovimar {

struct GhostItem {
    std::string name;
    std::string path;
    bool is_dir = false;
    bool operator==(const GhostItem&) const = default;
};

struct DragGhost {
    DragPoint pointer;  // window coordinates
    std::vector<GhostItem> items;
    bool drop_possible = false;  // the badge is drawn
    bool copy = false;
    std::optional<std::string> caption;  // "copy to '/data'"
    bool operator==(const DragGhost&) const = default;
};

// How the ghost finds the folder a pane shows.
struct GhostPanes {
    // The current folder of the pane with this id; none when no pane has it.
    std::function<std::optional<std::string>(std::string_view pane_id)> folder_of;
    std::optional<std::string> left_slot_folder;
    std::optional<std::string> right_slot_folder;
};

// None unless a drag of pane items has started moving.
std::optional<DragGhost> file_drag_ghost(const PaneSelection& model, const GhostPanes& panes);

// "copy to '…'" or "move to '…'" with the folder's trailing "/" trimmed ("/" stays).
std::string drag_ghost_caption(bool copy, std::string_view folder);

// Top-left corners of chips of these widths in a row that wraps at `max_width`; a chip wider
// than the row gets a line of its own.
struct ChipSpot {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const ChipSpot&) const = default;
};
std::vector<ChipSpot> wrap_ghost_chips(const std::vector<float>& widths, float height,
                                       float max_width, float gap);

}  // namespace tovimar
