/*
 * Turns pointer positions into overlay offsets: a press records the grab point, each move
 * subtracts it from the pointer, and a release clears the move but keeps the offset.
 */
#include "workspace/overlay_moves.h"

namespace tovimar {

OverlayOffset overlay_drag_offset(const OverlayMoves& moves, std::string_view id) {
    const auto it = moves.offsets.find(id);
    return it == moves.offsets.end() ? OverlayOffset{} : it->second;
}

void begin_overlay_move(OverlayMoves& moves, std::string_view id, float x, float y) {
    const OverlayOffset stored = overlay_drag_offset(moves, id);
    // Stored (10, 5) and a press at (110, 55) grab at (100, 50); a pointer at (130, 60) then gives
    // (30, 10).
    moves.active = OverlayMove{std::string(id), x - stored.x, y - stored.y};
}

bool move_overlay(OverlayMoves& moves, float x, float y, bool left_held) {
    if (!moves.active) return false;
    if (!left_held) {
        moves.active.reset();
        return false;
    }
    const OverlayOffset next{x - moves.active->grab_x, y - moves.active->grab_y};
    OverlayOffset& stored = moves.offsets[moves.active->id];
    if (stored == next) return false;
    stored = next;
    return true;
}

bool end_overlay_move(OverlayMoves& moves) {
    const bool was_active = moves.active.has_value();
    moves.active.reset();
    return was_active;
}

}  // namespace tovimar
