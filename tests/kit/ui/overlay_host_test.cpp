/*
 * Checks the stacking of overlays by kind and the shadow pixmaps drawn around panels. The host
 * takes parentless widgets, makes them children of the root and keeps them hidden until they are
 * shown. Their order is read from the root's child list, and shadows are checked by sampling the
 * alpha of single pixels.
 */
#include "kit/overlay_host.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "kit/overlay_layer.h"
#include "kit/style_presets.h"

namespace tovimar {
namespace {

// Qt paints siblings in the order of the child list, so a higher index is further up. The cast
// only satisfies `indexOf`; the widget is not changed. A widget that isn't a child of the root
// gives -1.
int stack_index(const QWidget& root, const QWidget* child) {
    return static_cast<int>(root.children().indexOf(const_cast<QWidget*>(child)));
}

TEST(OverlayHost, LaterKindsPaintAboveWhateverOrderTheyOpenIn) {
    QWidget root;
    root.resize(800, 600);
    OverlayHost host(&root);
    auto* confirm = new QWidget;
    auto* palette = new QWidget;
    auto* spotter = new QWidget;
    host.add(OverlayKind::confirm, confirm);
    host.add(OverlayKind::command_palette, palette);
    host.add(OverlayKind::spotter, spotter);
    EXPECT_EQ(confirm->parentWidget(), &root);
    EXPECT_EQ(host.layer(OverlayKind::spotter), spotter);
    root.show();
    // Showing the root must not bring up the overlays with it.
    EXPECT_FALSE(confirm->isVisible());
    confirm->show();
    palette->show();
    auto* other = new QWidget(&root);  // a view added later, under the overlays once they open
    other->show();
    // Shown last, yet it must end up below the other two: kind decides, not the order of opening.
    spotter->show();
    EXPECT_LT(stack_index(root, other), stack_index(root, spotter));
    EXPECT_LT(stack_index(root, spotter), stack_index(root, palette));
    EXPECT_LT(stack_index(root, palette), stack_index(root, confirm));
}

TEST(OverlayHost, PanelShadowComesFromTheCache) {
    AppPalette dark;
    dark.dark = true;
    const QPixmap first = overlay_shadow(QSize(400, 300), 10, shadow_large(dark));
    const QPixmap again = overlay_shadow(QSize(400, 300), 10, shadow_large(dark));
    // Equal cache keys mean both pixmaps share the same contents, so the second call drew nothing
    // new.
    EXPECT_EQ(first.cacheKey(), again.cacheKey());
    EXPECT_EQ(first.size(), QSize(400 + 2 * kOverlayShadowMargin, 300 + 2 * kOverlayShadowMargin));
    const QImage image = first.toImage();
    // Darkest under the panel, pushed down; clear far outside.
    const QPoint centre(kOverlayShadowMargin + 200, kOverlayShadowMargin + 150);
    EXPECT_GT(qAlpha(image.pixel(centre)), 100);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Both points are 20 px away from the panel's edge, one below and one above; the downward push
    // makes the lower one darker.
    EXPECT_GT(qAlpha(image.pixel(centre.x(), kOverlayShadowMargin + 300 + 20)),
              qAlpha(image.pixel(centre.x(), kOverlayShadowMargin - 20)));
    // A different shadow for the same size and radius needs its own cache entry.
    EXPECT_NE(overlay_shadow(QSize(400, 300), 10, shadow_large(AppPalette{})).cacheKey(),
              first.cacheKey());
}

TEST(OverlayHost, ANegativeSpreadKeepsTheShadowInsideTheSides) {
    // The large preset of floating windows: its layers shrink by 3 and 4 px before the blur.
    const QPixmap shadow = overlay_shadow(QSize(400, 300), 10, div_shadow_lg());
    const QImage image = shadow.toImage();
    const int m = kOverlayShadowMargin;
    EXPECT_GT(qAlpha(image.pixel(m + 200, m + 300 + 4)), 0) << "below the panel";
    EXPECT_EQ(qAlpha(image.pixel(m - 12, m + 150)), 0) << "beside the panel";
    EXPECT_EQ(qAlpha(image.pixel(m + 200, m - 12)), 0) << "above the panel";
}

}  // namespace
}  // namespace tovimar
