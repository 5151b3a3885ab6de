/*
 * Shows a dock area with a very wide panel in a side dock and checks that the dock keeps the size
 * from its layout. Panels are registered by name first; `sync` then applies a `DockLayout` that
 * refers to them by those names.
 */
#include "kit/dock_area.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace tovimar {
namespace {

// A panel that would like to be far wider than its dock: one long line of text.
QLabel* wide_panel() { return new QLabel(QString(200, QChar('W'))); }

DockLayout layout_with(DockPlacement side, float size) {
    DockLayout layout;
    layout.center = "center";
    layout.dock(side) = DockState{.panel_name = "side", .size = size};
    return layout;
}

TEST(KitDockArea, SideDocksKeepTheGivenWidthWhateverTheirPanelWants) {
    struct Case {
        DockPlacement side;
        float size;
    };
    for (const Case c : {Case{DockPlacement::left, 48}, Case{DockPlacement::left, 232},
                         Case{DockPlacement::right, 300}}) {
        DockArea area;
        area.resize(1200, 700);
        area.set_panel("center", new QLabel("centre"));
        area.set_panel("side", wide_panel());
        area.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // Without this the test could pass for nothing: the panel must want over 1000 px while the
        // docks get 48 to 300.
        ASSERT_GT(area.panel("side")->minimumSizeHint().width(), 1000);
        area.sync(layout_with(c.side, c.size));
        // Lets pending layout events run before the width is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(area.dock_extent(c.side), int(c.size)) << int(c.side) << " at " << c.size;
    }
}

}  // namespace
}  // namespace tovimar
