/*
 * Moves and resizes a floating panel from pointer positions. Either begin function starts a drag
 * and clears the other's mode, updates then rewrite the geometry, and the end function clears both
 * modes. A move relies on the grab offset, a resize on the pointer and geometry recorded at its
 * start, so a begin call must come before the updates.
 */
#include "view/model/floating_window.h"

#include <algorithm>

namespace tovimar {
namespace {

bool has_left(FloatEdge e) {
    return e == FloatEdge::left || e == FloatEdge::top_left || e == FloatEdge::bottom_left;
}
bool has_right(FloatEdge e) {
    return e == FloatEdge::right || e == FloatEdge::top_right || e == FloatEdge::bottom_right;
}
bool has_top(FloatEdge e) {
    return e == FloatEdge::top || e == FloatEdge::top_left || e == FloatEdge::top_right;
}
bool has_bottom(FloatEdge e) {
    return e == FloatEdge::bottom || e == FloatEdge::bottom_left || e == FloatEdge::bottom_right;
}

}  // namespace

FloatingWindowState new_floating_window(std::string title, FloatGeom geometry) {
    FloatingWindowState window;
    window.title = std::move(title);
    window.geometry = geometry;
    window.drag_start_geometry = {0, 0, geometry.w, geometry.h};
    return window;
}

FloatEdge float_edge_hit_test(float x, float y, float width, float height) {
    const bool left = x <= kFloatEdgeMargin;
    const bool right = x >= width - kFloatEdgeMargin;
    // The top and bottom bands are tested before the sides so that corners are found. The point is
    // expected to be on the panel; one beyond a border counts as on that edge.
    if (y <= kFloatEdgeMargin) {
        return left ? FloatEdge::top_left : right ? FloatEdge::top_right : FloatEdge::top;
    }
    if (y >= height - kFloatEdgeMargin) {
        return left ? FloatEdge::bottom_left : right ? FloatEdge::bottom_right : FloatEdge::bottom;
    }
    return left ? FloatEdge::left : right ? FloatEdge::right : FloatEdge::none;
}

void float_begin_drag(FloatingWindowState& window, FloatEdge edge, FloatPoint pointer) {
    window.resize_edge = edge;
    window.moving = false;
    window.drag_start_pointer = pointer;
    window.drag_start_geometry = window.geometry;
}

void float_begin_move(FloatingWindowState& window, FloatPoint pointer) {
    window.moving = true;
    window.resize_edge = FloatEdge::none;
    // Pressing at (130, 90) on a panel at (100, 80) stores (30, 10), so a pointer at (200, 200)
    // later puts the corner at (170, 190) and the panel does not jump.
    window.grab_offset = {pointer.x - window.geometry.x, pointer.y - window.geometry.y};
}

bool float_drag_update(FloatingWindowState& window, FloatPoint pointer) {
    FloatGeom& g = window.geometry;
    if (window.moving) {
        g.x = std::max(pointer.x - window.grab_offset.x, 0.0f);
        g.y = std::max(pointer.y - window.grab_offset.y, 0.0f);
        return true;
    }
    const FloatEdge edge = window.resize_edge;
    if (edge == FloatEdge::none) return false;
    const FloatGeom start = window.drag_start_geometry;
    const float dx = pointer.x - window.drag_start_pointer.x;
    const float dy = pointer.y - window.drag_start_pointer.y;
    // Each update restarts from the geometry at the drag's start because dx and dy are totals
    // since then; adding them to the current geometry would count earlier movement again.
    g = start;
    if (has_left(edge)) {
        g.w = std::max(start.w - dx, kFloatMinWidth);
        // Takes x from the clamped width, so the panel stops instead of sliding right at its
        // minimum. From x 100 and width 500, dx 200 gives width 420 and x 180, with the right edge
        // still at 600.
        g.x = start.x + (start.w - g.w);
    } else if (has_right(edge)) {
        g.w = std::max(start.w + dx, kFloatMinWidth);
    }
    if (has_top(edge)) {
        g.h = std::max(start.h - dy, kFloatMinHeight);
        g.y = start.y + (start.h - g.h);
    } else if (has_bottom(edge)) {
        g.h = std::max(start.h + dy, kFloatMinHeight);
    }
    g.x = std::max(g.x, 0.0f);
    g.y = std::max(g.y, 0.0f);
    return true;
}

void float_end_drag(FloatingWindowState& window) {
    window.moving = false;
    window.resize_edge = FloatEdge::none;
}

}  // namespace tovimar
