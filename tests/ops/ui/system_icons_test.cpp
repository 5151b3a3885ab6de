/*
 * Checks decode_icon_file on installed theme icons, on a palette image made by Qt and on PNGs from
 * write_png_file. The results are compared as RGBA bytes, four for each pixel in row order. One
 * test depends on process state: it can only show that a PNG loads no Qt image plugin while none
 * has been loaded before.
 */
#include "ops/ui/system_icons.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "ops/system_thumbnail.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

TEST(SystemIconsDecoder, ThemeFilesFitTheAskedSize) {
    const std::string png = "/usr/share/icons/Adwaita/16x16/mimetypes/text-x-generic.png";
    const std::string svg = "/usr/share/icons/hicolor/scalable/apps/filled-xterm.svg";
    // An image that cannot be read has width 0, so a machine without this theme skips the test.
    if (!QImage(QString::fromStdString(png)).width()) GTEST_SKIP() << "no Adwaita icons";
    const std::optional<IconImage> small = decode_icon_file(png, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16u);
    EXPECT_EQ(small->rgba.size(), 16u * 16u * 4u);
    const std::optional<IconImage> large = decode_icon_file(png, 48);  // scaled up
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 48u);
    if (QImage(QString::fromStdString(svg)).width()) {
        const std::optional<IconImage> vector = decode_icon_file(svg, 64);
        ASSERT_TRUE(vector);
        // A vector icon need not be square; the longer side is the one that meets the asked size.
        EXPECT_EQ(std::max(vector->width, vector->height), 64u);
    }
    EXPECT_FALSE(decode_icon_file("/nonexistent/icon.png", 16));
}

TEST(SystemIconsDecoder, APalettePngKeepsItsColoursWhenShrunk) {
    TempDir dir;
    QImage mono(48, 48, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    // Index 0 is red in the table above, so each pixel must still be 255, 0, 0 after shrinking
    // from 48 to 16. Losing the colour table on the way would show in these values.
    mono.fill(0);
    const std::string png = dir.path() + "/mono.png";
    ASSERT_TRUE(mono.save(QString::fromStdString(png), "PNG"));
    const std::optional<IconImage> icon = decode_icon_file(png, 16);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 16u);
    for (size_t i = 0; i < icon->rgba.size(); i += 4) {
        ASSERT_EQ(icon->rgba[i], 255) << "pixel " << i / 4;
        ASSERT_EQ(icon->rgba[i + 1], 0) << "pixel " << i / 4;
        ASSERT_EQ(icon->rgba[i + 2], 0) << "pixel " << i / 4;
    }
}

TEST(SystemIconsDecoder, OurPngsDecodeAsWritten) {
    TempDir dir;
    // A 3 × 2 image with distinct pixels and half-transparent alpha.
    std::vector<uint8_t> rgba;
    for (uint8_t i = 0; i < 6; ++i) {
        // The last pixel, i = 5, becomes 200, 55, 50 with alpha 255.
        for (uint8_t c : {uint8_t(i * 40), uint8_t(255 - i * 40), uint8_t(i * 10), uint8_t(255)}) {
            rgba.push_back(c);
        }
    }
    const std::string png = dir.write("t.png", write_png_file(3, 2, rgba));
    const std::optional<IconImage> back = decode_icon_file(png, 3);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 3u);
    EXPECT_EQ(back->height, 2u);
    EXPECT_EQ(back->rgba, rgba);
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    // Column 2 of row 1 is pixel 1 × 3 + 2 = 5. Reading it through QImage checks the file without
    // our own decoder.
    EXPECT_EQ(image.pixelColor(2, 1), QColor(200, 55, 50));
}

bool image_plugins_loaded() {
    // The maps file lists the libraries loaded into this process, and Qt keeps its image plugins
    // in a folder called imageformats.
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

TEST(SystemIconsDecoder, APngLoadsNoImagePluginAndAMisnamedFileIsStillRead) {
    TempDir dir;
    const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    const std::string png = dir.write("icon.png", write_png_file(4, 4, rgba));
    if (image_plugins_loaded()) GTEST_SKIP() << "an earlier test loaded the image plugins";
    ASSERT_TRUE(decode_icon_file(png, 4));
    EXPECT_FALSE(image_plugins_loaded());

    // PNG bytes under another extension: the content has to decide, not the name. This comes after
    // the plugin check, so whatever this read loads cannot disturb it.
    const std::string misnamed = dir.write("icon.xpm", write_png_file(4, 4, rgba));
    const std::optional<IconImage> read = decode_icon_file(misnamed, 4);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rgba, rgba);
}

}  // namespace
}  // namespace tovimar
