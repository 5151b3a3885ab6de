#pragma once
// A panel that floats inside the main window: its geometry and the four steps of a drag by its
// header (move) or by an edge or corner (resize).

#include <cstdint>
#include <string>

#include "data/app_settings.h"

namespace tovimar {

enum class FloatEdge : uint8_t {
    top = 0,
    bottom = 1,
    right = 2,
    left = 3,
    top_right = 4,
    top_left = 5,
    bottom_right = 6,
    bottom_left = 7,
    none = 255,
};

inline constexpr float kFloatEdgeMargin = 6.0f;
inline constexpr float kFloatMinWidth = 420.0f;
inline constexpr float kFloatMinHeight = 320.0f;

struct FloatPoint {
    float x = 0, y = 0;
};

struct FloatingWindowState {
    std::string title;
    FloatGeom geometry;
    FloatPoint grab_offset;
    FloatPoint drag_start_pointer;
    FloatGeom drag_start_geometry;
    bool open = false;
    bool moving = false;
    FloatEdge resize_edge = FloatEdge::none;

    bool dragging() const { return moving || resize_edge != FloatEdge::none; }
};

FloatingWindowState new_floating_window(std::string title, FloatGeom geometry);

// The edge under a pointer at (x, y) from the panel's top-left corner.
FloatEdge float_edge_hit_test(float x, float y, float width, float height);

void float_begin_drag(FloatingWindowState& window, FloatEdge edge, FloatPoint pointer);
void float_begin_move(FloatingWindowState& window, FloatPoint pointer);
// True when a drag ran and the geometry may have changed.
bool float_drag_update(FloatingWindowState& window, FloatPoint pointer);
void float_end_drag(FloatingWindowState& window);

}  // namespace tovimar
