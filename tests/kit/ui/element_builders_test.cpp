/*
 * Exercises the small element builders one at a time: the heading label, the menu entry, the path
 * icon and the anchor probe. The path icon depends on a cache that the test fills by hand, and the
 * probe reports through `anchor_bounds`, looked up by its name.
 */
#include "kit/element_builders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QWidget>

#include "ops/shell_icon_cache.h"
#include "view/anchor_map.h"

namespace tovimar {
namespace {

TEST(KitElementBuilders, SectionHeading) {
    std::unique_ptr<QLabel> heading(render_section_heading("Pinned"));
    EXPECT_EQ(heading->text(), "Pinned");
    EXPECT_EQ(heading->property("kitRole").toString(), "section-heading");
    EXPECT_EQ(heading->minimumHeight(), 28);
    EXPECT_EQ(heading->maximumHeight(), 28);
}

TEST(KitElementBuilders, PopupMenuItemCarriesItsIdAndAnIcon) {
    QMenu menu;
    QAction* item = popup_menu_item_with_icon(menu, "Open", "open");
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(item->text(), "Open");
    EXPECT_EQ(item->objectName(), "open");
    EXPECT_FALSE(item->icon().isNull());
}

TEST(KitElementBuilders, PathIconUsesTheCachedShellIconOrAFallback) {
    ShellIconMemoryCache icons;
    std::unique_ptr<QLabel> fallback(path_icon_element("/tmp/a.txt", false, icons));
    EXPECT_EQ(fallback->size(), QSize(16, 16));
    // The cache is still empty here, so this picture is the fallback.
    ASSERT_FALSE(fallback->pixmap().isNull());

    IconImage red{16, 16, std::vector<uint8_t>(16 * 16 * 4)};
    // Four bytes per pixel, zeroed at first: setting the first and the fourth to 255 gives opaque
    // red.
    for (size_t i = 0; i < red.rgba.size(); i += 4) {
        red.rgba[i] = 255;
        red.rgba[i + 3] = 255;
    }
    // Path, folder flag and size must match what the builder looks up, or the fallback would be
    // drawn again.
    icons.insert(shell_icon_key("/tmp/a.txt", false, 16), red);
    std::unique_ptr<QLabel> cached(path_icon_element("/tmp/a.txt", false, icons));
    const QImage image = cached->pixmap().toImage();
    EXPECT_EQ(image.pixelColor(8, 8), QColor(255, 0, 0));
}

TEST(KitElementBuilders, AnchorProbeRecordsWherePainted) {
    QWidget window;
    window.resize(200, 100);
    QWidget* probe = anchor_probe("kit-test-anchor", &window);
    probe->setGeometry(10, 20, 30, 40);
    (void)window.grab();
    // Left 10, right 10 + 30 = 40, bottom 20 + 40 = 60.
    EXPECT_EQ(anchor_bounds("kit-test-anchor"), (AnchorBounds{10, 40, 60}));
}

}  // namespace
}  // namespace tovimar
