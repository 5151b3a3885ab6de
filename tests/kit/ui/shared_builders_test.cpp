/*
 * Covers the builders and paint helpers shared by several views: text truncation, shape and font
 * presets, path, property and search rows, tabs, headers and grid tiles. Some return widgets,
 * which are checked by their names, sizes and mouse presses. Others only draw with a painter, so
 * the tests give them a small image and sample chosen pixels. Those pixels depend on the row and
 * tile measurements, and a change of layout means choosing them again.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <optional>

#include "kit/activity_tab_button.h"
#include "kit/category_row.h"
#include "kit/element_builders.h"
#include "kit/grid_tile.h"
#include "kit/kit_colors.h"
#include "kit/path_component_row.h"
#include "kit/preview_property_row.h"
#include "kit/search_result_row.h"
#include "kit/style_presets.h"
#include "kit/truncate.h"

namespace tovimar {
namespace {

const QString kEllipsis(QChar(0x2026));

TEST(SharedBuilders, TruncateCutsWhereTheCallerSays) {
    const QFontMetrics metrics(QFont("DejaVu Sans", 12));
    const QString text = "alpha-beta-gamma-delta.txt";
    // Half the text's width, so the text is sure to be cut.
    const int narrow = metrics.horizontalAdvance(text) / 2;
    struct Case {
        int width;
        Qt::TextElideMode where;
        bool whole;
        bool starts, ends;  // with the ellipsis
    };
    // A middle cut has the ellipsis at neither end, which is why both flags are false there; the
    // `contains` check below proves it was cut at all.
    for (const Case& c : {Case{1000, Qt::ElideRight, true, false, false},
                          Case{narrow, Qt::ElideRight, false, false, true},
                          Case{narrow, Qt::ElideLeft, false, true, false},
                          Case{narrow, Qt::ElideMiddle, false, false, false}}) {
        const QString cut = div_truncate(text, metrics, c.width, c.where);
        SCOPED_TRACE(cut.toStdString());
        EXPECT_LE(metrics.horizontalAdvance(cut), c.width);
        EXPECT_EQ(cut == text, c.whole);
        EXPECT_EQ(cut.startsWith(kEllipsis), c.starts);
        EXPECT_EQ(cut.endsWith(kEllipsis), c.ends);
        EXPECT_EQ(cut.contains(kEllipsis), !c.whole);
    }
    // A negative width, as a very narrow parent can produce, gives an empty text.
    EXPECT_TRUE(div_truncate(text, metrics, -5).isEmpty());
}

TEST(SharedBuilders, StylePresets) {
    // Fully round: a square becomes a circle, a wide box a pill.
    const QPainterPath circle = div_rounded_full(QRectF(0, 0, 14, 14));
    EXPECT_TRUE(circle.contains(QPointF(7, 7)));
    // The radius is 7 around (7, 7). The corner point is about 8.5 away and so outside, while (7,
    // 0.5) is 6.5 away and inside.
    EXPECT_FALSE(circle.contains(QPointF(1, 1)));
    EXPECT_TRUE(circle.contains(QPointF(7, 0.5)));
    const QPainterPath pill = div_rounded_full(QRectF(0, 0, 100, 20));
    EXPECT_TRUE(pill.contains(QPointF(50, 0.5)));
    // The ends have a radius of 10, half the height. (1, 1) is about 12.7 from the left centre
    // (10, 10), and (99, 19) is as far from the right one at (90, 10).
    EXPECT_FALSE(pill.contains(QPointF(1, 1)));
    EXPECT_FALSE(pill.contains(QPointF(99, 19)));

    EXPECT_EQ(div_shadow_lg(), (std::vector<ShadowLayer>{{0.1f, 10, 15, -3}, {0.1f, 4, 6, -4}}));

    // A 2 px frame inside the box, the middle untouched.
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter ends with this block, so the drawing is finished before the pixels are read.
        QPainter painter(&image);
        div_border_2px(painter, QRectF(0, 0, 10, 10), Qt::red);
    }
    // In a 10 px box the frame covers rows and columns 0, 1, 8 and 9; from 2 to 7 it stays clear.
    for (const QPoint p : {QPoint(0, 5), QPoint(1, 5), QPoint(5, 0), QPoint(9, 1), QPoint(8, 9)}) {
        EXPECT_EQ(image.pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(2, 5), QPoint(5, 5), QPoint(7, 7)}) {
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();
    }

    // The font keeps its size and takes the family, the fallback chain, the weight and the style.
    QFont base("DejaVu Sans");
    base.setPixelSize(13);
    // The base is italic so that the first result shows the style being set by the call and not
    // inherited: without the last argument it is upright.
    base.setItalic(true);
    const QFont font = div_set_font(base, {"Sarasa Mono", 600, {"Noto Sans CJK SC", "DejaVu Sans"}});
    EXPECT_EQ(font.families(), QStringList({"Sarasa Mono", "Noto Sans CJK SC", "DejaVu Sans"}));
    // Weight 600 is Qt's `DemiBold`.
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(div_set_font(base, {"Sarasa Mono", 400, {}}, true).italic());
}

TEST(SharedBuilders, PathComponentRowNamesFoldersWithASlash) {
    struct Case {
        std::string path;
        bool is_dir;
        QString shown;
    };
    // The root is a folder as well, but already ends in a slash and must not become "//".
    for (const Case& c : {Case{"/data/photos", true, "photos/"},
                          Case{"/data/a.txt", false, "a.txt"}, Case{"/", true, "/"}}) {
        int presses = 0;
        std::unique_ptr<QWidget> row(
            path_component_row("path-cmp-p-3", c.path, c.is_dir, 16, [&] { ++presses; }));
        EXPECT_EQ(row->objectName(), "path-cmp-p-3");
        EXPECT_EQ(row->height(), 22);
        EXPECT_EQ(row->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(row->accessibleName(), c.shown);
        // The row acts on the left button alone, and already on the press, with no release needed.
        QTest::mousePress(row.get(), Qt::RightButton, {}, QPoint(4, 4));
        EXPECT_EQ(presses, 0);
        QTest::mousePress(row.get(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(presses, 1);
    }
}

TEST(SharedBuilders, PreviewPropertyRowDrawsOnlyTheSizeLabelsUnitApart) {
    struct Case {
        QString label;
        QString value;
        bool unit_apart;
    };
    // The second case has the same value under another label: the label "Size" decides the split,
    // not the look of the value.
    for (const Case& c : {Case{"Size", "12.5 MB", true}, Case{"Größe", "12.5 MB", false},
                          Case{"Path", "/data/a.txt", false}}) {
        SCOPED_TRACE(c.label.toStdString());
        std::unique_ptr<QWidget> row(
            preview_property_row(c.label, c.value, PaletteToken::Muted, "DejaVu Sans Mono", 16));
        auto* label = row->findChild<QLabel*>("property-label");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(label->width(), 72);
        EXPECT_EQ(row->layout()->contentsMargins(), QMargins(0, 1, 0, 1));
        EXPECT_EQ(row->layout()->spacing(), 8);
        auto* unit = row->findChild<QLabel*>("size-unit");
        // When the unit is split off, number and unit are two labels; otherwise one label holds
        // the whole value.
        EXPECT_EQ(unit != nullptr, c.unit_apart);
        if (unit) {
            EXPECT_EQ(unit->text(), "MB");
            EXPECT_EQ(row->findChild<QLabel*>("size-number")->text(), "12.5");
        } else {
            auto* value = row->findChild<QLabel*>("property-value");
            ASSERT_TRUE(value);
            EXPECT_EQ(value->text(), c.value);
        }
    }
}

TEST(SharedBuilders, SearchResultRowLeavesAFoldersSizeEmpty) {
    // Clear, distinct colours, so that a single pixel tells which one was used.
    const SearchResultRowColors colors{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 0, 0)};
    const auto paint = [&](const IndexHit& hit, bool hovered) {
        QImage image(400, search_result_row_height, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        search_result_row(painter, image.rect(), hit, colors, hovered, 16);
        return image;
    };
    const auto size_cell_inked = [](const QImage& image) {
        // The size cell is 80 px wide and ends 12 px before the right edge: columns 308 to 387 of
        // 400.
        for (int x = 400 - 12 - 80; x < 400 - 12; ++x) {
            // Rows 2 to 29 only, because the line at the bottom of the row would otherwise count
            // as ink.
            for (int y = 2; y < search_result_row_height - 2; ++y) {
                if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
            }
        }
        return false;
    };
    EXPECT_EQ(search_result_row_height, 32);
    const QImage file = paint({"/data/big.iso", false, 5'000'000'000}, false);
    EXPECT_TRUE(size_cell_inked(file));
    EXPECT_EQ(file.pixelColor(200, 31), QColor(255, 0, 0));  // the line under the row
    // The same byte count as the file above, so only the folder flag can leave the cell empty.
    const QImage folder = paint({"/data/photos", true, 5'000'000'000}, false);
    EXPECT_FALSE(size_cell_inked(folder));
    // The far corner is sampled because the hover fill has to reach the row's edge.
    EXPECT_EQ(paint({"/data/photos", true, 0}, true).pixelColor(399, 0), QColor(0, 0, 255));
}

TEST(SharedBuilders, TabsRowsAndHeadersKeepTheirIdsAndSizes) {
    ActivityTabButton tab(1);
    EXPECT_EQ(tab.objectName(), "ac-tab-1");
    EXPECT_EQ(tab.height(), 26);
    EXPECT_EQ(tab.cursor().shape(), Qt::ArrowCursor);

    int pressed = 0;
    std::unique_ptr<CategoryRow> category(keymap_category_row(4, "Panes", [&] { ++pressed; }));
    EXPECT_EQ(category->objectName(), "keymap-cat-4");
    EXPECT_EQ(category->height(), 30);
    EXPECT_EQ(category->cursor().shape(), Qt::ArrowCursor);
    category->set_selected(true);
    EXPECT_EQ(category->font().weight(), QFont::DemiBold);
    QTest::mousePress(category.get(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(pressed, 1);

    std::unique_ptr<QLabel> plain(plain_header_cell("Action", PaletteToken::Muted));
    EXPECT_EQ(plain->font().weight(), QFont::Medium);
    EXPECT_EQ(plain->contentsMargins(), QMargins());
    // `QFontInfo` gives whole pixels, so the tolerance of 0.6 lets both 11 and 12 pass for a size
    // of 11.5.
    EXPECT_NEAR(QFontInfo(plain->font()).pixelSize(), 11.5, 0.6);
    std::unique_ptr<QLabel> fixed(column_header_cell("Size", 70, true, PaletteToken::Muted));
    EXPECT_EQ(fixed->contentsMargins(), QMargins(8, 0, 8, 0));
    // Equal minimum and maximum make the width fixed, with the side margins of 8 px included.
    EXPECT_EQ(fixed->minimumWidth(), 70);
    EXPECT_EQ(fixed->maximumWidth(), 70);
    // Tests the one flag, as the alignment also holds a vertical part.
    EXPECT_TRUE(fixed->alignment() & Qt::AlignRight);
}

// Allows a difference of 2 per channel, because a translucent colour is rounded when it is stored
// premultiplied and read back.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2 && std::abs(a.alpha() - b.alpha()) <= 2;
}

TEST(SharedBuilders, GridTileShowsOneLookPerState) {
    struct Case {
        const char* what;
        RowStates states;
        bool active, hovered;
        std::optional<PaletteToken> fill;  // none: the tile stays clear
    };
    RowStates selected;
    selected.selected = true;
    RowStates cursor_target;
    // All three states at once: the drop target's fill has to win over the selection's.
    cursor_target.selected = cursor_target.cursor = cursor_target.drop_target = true;
    for (const Case& c :
         {Case{"selected, active", selected, true, false, PaletteToken::Sel},
          Case{"selected, not active", selected, false, false, PaletteToken::SelInactive},
          Case{"cursor and target", cursor_target, true, false, PaletteToken::AccentSoft},
          Case{"hovered", {}, true, true, PaletteToken::Hover},
          Case{"plain", {}, true, false, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        QImage image(grid_tile_width, grid_tile_height, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GridTileLook look;
        look.name = "a-rather-long-file-name.txt";
        look.states = c.states;
        look.active = c.active;
        look.hovered = c.hovered;
        grid_tile(painter, image.rect(), look);
        // Ended by hand, since the painter is still in scope when the pixels are read.
        painter.end();
        // This point lies left of the name cell, which starts at 6, so neither text nor the icon
        // box covers the fill.
        const QColor inside = image.pixelColor(4, 60);
        if (c.fill) {
            EXPECT_TRUE(near(inside, palette_qcolor(*c.fill)))
                << inside.name(QColor::HexArgb).toStdString();
        } else {
            EXPECT_EQ(inside.alpha(), 0);
        }
        // The icon box sits on `surface` whatever the state.
        EXPECT_TRUE(near(image.pixelColor(14, 14), palette_qcolor(PaletteToken::Surface)));
    }
    const QRect cell = grid_tile_name_cell(QRect(0, 0, grid_tile_width, grid_tile_height));
    EXPECT_EQ(cell.left(), 6);
    EXPECT_EQ(cell.width(), grid_tile_width - 12);
    // 8 px of padding, 80 for the icon box and a gap of 6 put the name at 94.
    EXPECT_EQ(cell.top(), 8 + 80 + 6);
    // The same 8 px of padding below; the extra 1 is there because `bottom()` is the last row
    // inside.
    EXPECT_EQ(cell.bottom(), grid_tile_height - 8 - 1);
}

}  // namespace
}  // namespace tovimar
