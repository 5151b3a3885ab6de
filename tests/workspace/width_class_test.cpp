/*
 * Pins the four width classes, 0 for the widest to 3 for the narrowest, with the dock width and
 * toolbar form of each. The caller keeps the stored class, which apply_viewport_width compares and
 * updates.
 */
#include "workspace/width_class.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(WidthClass, ClassesAndWidths) {
    struct Case {
        float width;
        uint8_t cls;
        float dock;
        bool wide;
    };
    // Widths come in pairs around each limit: 1440, 1100 and 900 still belong to the wider class.
    for (const Case& c :
         {Case{1920, 0, 232, true}, Case{1440, 0, 232, true}, Case{1439, 1, 232, true},
          Case{1100, 1, 232, true}, Case{1099, 2, 200, false}, Case{900, 2, 200, false},
          Case{899, 3, 48, false}, Case{0, 3, 48, false}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(width_class_of(c.width), c.cls);
        EXPECT_EQ(left_dock_width_of_class(c.cls), c.dock);
        // 9 equals none of the classes 0 to 3, so each case starts as a change of class.
        uint8_t stored = 9;
        EXPECT_EQ(apply_viewport_width(stored, c.width).toolbar_wide, c.wide);
    }
}

TEST(WidthClass, AppliesOnlyOnAChangeOfClass) {
    uint8_t stored = 0;
    // 1439 is class 1: 232 px applied once.
    EXPECT_EQ(apply_viewport_width(stored, 1439).left_dock_width, 232.0f);
    EXPECT_EQ(stored, 1);
    // A dragged width stays while the window changes within its class.
    EXPECT_FALSE(apply_viewport_width(stored, 1200).left_dock_width);
    // The toolbar form is reported even when the class stays the same.
    EXPECT_TRUE(apply_viewport_width(stored, 1200).toolbar_wide);
    // Going from 1200 to 899 skips class 2 and lands directly in class 3.
    EXPECT_EQ(apply_viewport_width(stored, 899).left_dock_width, 48.0f);
    EXPECT_FALSE(apply_viewport_width(stored, 899).left_dock_width);
    EXPECT_FALSE(apply_viewport_width(stored, 500).left_dock_width);
    EXPECT_FALSE(apply_viewport_width(stored, 500).toolbar_wide);
}

}  // namespace
}  // namespace tovimar
