#pragma once
// Where movable overlays sit: a user offset per overlay id, kept for the run of the program,
// and the one move in progress.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct OverlayOffset {
    float x = 0;
    float y = 0;
    bool operator==(const OverlayOffset&) const = default;
};

struct OverlayMove {
    std::string id;
    float grab_x = 0;
    float grab_y = 0;
};

struct OverlayMoves {
    std::map<std::string, OverlayOffset, std::less<>> offsets;
    std::optional<OverlayMove> active;
};

// (0, 0) for an overlay never moved.
OverlayOffset overlay_drag_offset(const OverlayMoves& moves, std::string_view id);

// A left press on the overlay's handle: the grab point is the pointer minus the stored offset.
void begin_overlay_move(OverlayMoves& moves, std::string_view id, float x, float y);

// A pointer move. True when the window must redraw: the offset changed. A move without the left
// button held ends the move.
bool move_overlay(OverlayMoves& moves, float x, float y, bool left_held);

// A left release anywhere. True when a move was active.
bool end_overlay_move(OverlayMoves& moves);

}  // namespace tovimar
