/*
 * Checks that menu ids map to the right drawings and that these drawings follow the process-wide
 * icon style. A style change takes two steps: `apply_icon_style` sets it, and
 * `redraw_for_icon_style` then brings widgets registered through `show_stroke_icon` up to date.
 * Stroke changes are measured by the amount of ink in the rendered pixmaps.
 */
#include "kit/menu_icon.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <set>

#include "kit/styled_icons.h"
#include "ops/icon_style.h"
#include "support/pixmap_ink.h"

namespace tovimar {
namespace {

IconStyleConfig stroke_of(float stroke) {
    IconStyleConfig config;
    config.stroke = stroke;
    return config;
}

// The style is process-wide: each test starts from and goes back to the default.
struct MenuIconTest : ::testing::Test {
    MenuIconTest() { apply_icon_style(IconStyleConfig{}); }
    ~MenuIconTest() override { apply_icon_style(IconStyleConfig{}); }
};

using testing::pixmap_ink;

TEST_F(MenuIconTest, IdsOfOneRowShareADrawingAndEveryRowHasItsOwn) {
    // Each inner list holds ids that must give the same SVG text. A new id belongs in the list
    // whose drawing it shares; a new drawing needs its own list and raises the total checked
    // below.
    const std::vector<std::vector<const char*>> rows = {
        {"open"}, {"open-with", "open-new-window"}, {"open-new-tab"}, {"open-in-terminal"},
        {"open-file-location"}, {"run-as-admin"}, {"cut"}, {"copy"},
        {"copy-as-path", "copy-path"}, {"paste"}, {"paste-shortcut"},
        {"delete", "delete-permanent"}, {"rename", "tab-rename", "edit"}, {"new-folder"},
        {"new-text", "new-file"}, {"new-shortcut", "create-shortcut"},
        {"new-zip", "extract-all", "compress", "extract"}, {"refresh"}, {"properties"},
        {"previous-versions"}, {"open-system-menu"},
        {"send-to-places", "send-to-apps", "send-to", "share"}, {"move-to", "move"},
        {"pin-quick-access", "pin-start", "tab-pin", "tab-unpin"}, {"view-mode"}, {"sort-by"},
        {"group-by", "layout-tree"}, {"manage-disk"}, {"add-group", "new-group"},
        {"layout-add-left"}, {"layout-add-right"}, {"layout-add-up"}, {"layout-add-down"},
        {"layout-close"}, {"layout-equalize"}, {"layout-toggle-left"},
        {"layout-toggle-right", "open-opposite"}, {"preview"}, {"undo"}, {"redo"},
        {"tab-close", "clear-color"}, {"tab-tint"},
        {"layout-toggle-bottom", "layout-anything"},  // other "layout-" ids
        {"ext", "eye", "sys-open", "", "OPEN"},      // the default, compared exactly
    };
    std::set<std::string> drawings;
    for (const auto& row : rows) {
        const std::string first = menu_icon_svg(row.front());
        for (const char* id : row) EXPECT_EQ(menu_icon_svg(id), first) << id;
        // `insert` reports false when the text is already in the set, so two lists with one
        // drawing fail here.
        EXPECT_TRUE(drawings.insert(first).second) << row.front() << " shares another drawing";
        EXPECT_NE(first.find("viewBox=\"0 0 24 24\""), std::string::npos) << row.front();
    }
    EXPECT_EQ(drawings.size(), 44u);  // 43 drawings and the default
    EXPECT_EQ(menu_icon_svg("open-file-location"), styled_svg_text(folder_svg_text(2)));
}

TEST_F(MenuIconTest, EntriesFollowTheStrokeOfTheIconStyle) {
    const long thin = pixmap_ink(menu_icon("cut", Qt::black, 2.0));
    // 28 device pixels at a ratio of 2.0 are 14 logical ones.
    EXPECT_EQ(menu_icon("cut", Qt::black, 2.0).size(), QSize(28, 28));
    apply_icon_style(stroke_of(2.5f));
    EXPECT_NE(menu_icon_svg("cut").find("stroke-width=\"2.5\""), std::string::npos);
    // The old width must be gone altogether, not left on some part of the drawing.
    EXPECT_EQ(menu_icon_svg("cut").find("stroke-width=\"1.75\""), std::string::npos);
    // Asks for over a quarter more ink, so that small rendering differences don't count.
    // Multiplying first keeps the integer division close: 101 gives 505 / 4 = 126, not 101 * 1 =
    // 101.
    EXPECT_GT(pixmap_ink(menu_icon("cut", Qt::black, 2.0)), thin * 5 / 4);
}

TEST_F(MenuIconTest, ButtonsAndLabelsRedrawAtOnceInANewStyle) {
    redraw_for_icon_style();  // the widgets below are drawn in the current style
    auto button = std::make_unique<QPushButton>();
    auto label = std::make_unique<QLabel>();
    show_stroke_icon(button.get(), StrokeIcon::scissors, 24, Qt::black);
    show_stroke_icon(label.get(), StrokeIcon::scissors, 24, Qt::black);
    const long button_before = pixmap_ink(button->icon().pixmap(24, 24));
    const long label_before = pixmap_ink(label->pixmap());
    auto gone = std::make_unique<QLabel>();
    // A third follower is registered only to be destroyed before the next redraw.
    show_stroke_icon(gone.get(), StrokeIcon::trash, 24, Qt::black);
    gone.reset();  // its follower is skipped, not run on a deleted label

    redraw_for_icon_style();  // unchanged style: nothing drawn again
    EXPECT_EQ(pixmap_ink(label->pixmap()), label_before);
    apply_icon_style(stroke_of(3.0f));
    // Setting the style is followed by this call before the widgets are measured; the label and
    // button are not touched by hand.
    redraw_for_icon_style();
    EXPECT_GT(pixmap_ink(button->icon().pixmap(24, 24)), button_before * 5 / 4);
    EXPECT_GT(pixmap_ink(label->pixmap()), label_before * 5 / 4);
    apply_icon_style(IconStyleConfig{});
    redraw_for_icon_style();
    // Back in the default style the ink must match exactly, so a redraw starts from a clean pixmap
    // and doesn't paint over the old one.
    EXPECT_EQ(pixmap_ink(label->pixmap()), label_before);
}

}  // namespace
}  // namespace tovimar
