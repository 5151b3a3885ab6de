#pragma once
// The window's width classes: which left-dock width a class applies and when the toolbar lays
// itself out wide.

#include <cstdint>
#include <optional>

namespace tovimar {

// 0 from 1440 px, 1 from 1100, 2 from 900, 3 below.
uint8_t width_class_of(float viewport_width);

// 232, 232, 200 and 48 px.
float left_dock_width_of_class(uint8_t width_class);

struct WidthOutcome {
    std::optional<float> left_dock_width;  // set only when the class changed
    bool toolbar_wide = false;             // worked out on every call
};

// Stores the new class in `stored_class` when it differs; within a class nothing is applied, so
// a dragged dock width stays.
WidthOutcome apply_viewport_width(uint8_t& stored_class, float viewport_width);

}  // namespace tovimar
