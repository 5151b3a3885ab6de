/*
 * Sorts the viewport width into four classes and gives a new dock width only when the class
 * changes.
 */
#include "workspace/width_class.h"

namespace tovimar {

uint8_t width_class_of(float viewport_width) {
    if (viewport_width >= 1440) return 0;
    if (viewport_width >= 1100) return 1;
    if (viewport_width >= 900) return 2;
    return 3;
}

float left_dock_width_of_class(uint8_t width_class) {
    switch (width_class) {
        case 0:
        case 1:
            return 232;
        case 2:
            return 200;
        default:
            return 48;
    }
}

WidthOutcome apply_viewport_width(uint8_t& stored_class, float viewport_width) {
    WidthOutcome out;
    out.toolbar_wide = viewport_width >= 1100;
    const uint8_t cls = width_class_of(viewport_width);
    // From 1120 to 1000 px the class goes from 1 to 2 and the dock gets 200. From 1120 to 1300 it
    // stays 1 and out.left_dock_width stays empty.
    if (cls != stored_class) {
        stored_class = cls;
        out.left_dock_width = left_dock_width_of_class(cls);
    }
    return out;
}

}  // namespace tovimar
