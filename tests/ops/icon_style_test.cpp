/*
 * Checks how configuration words become an icon style and how that style changes SVG text.
 * icon_style_of only converts, while apply_icon_style sets the process-wide style that
 * styled_svg_text and folder_icon_svg_text then read, so each drawing check depends on the last
 * style applied. The fixture restores the default style to keep tests independent of their order.
 */
#include "ops/icon_style.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

IconStyleConfig config(float stroke, std::string cap, std::string folder) {
    IconStyleConfig made;
    made.stroke = stroke;
    made.cap = std::move(cap);
    made.folder = std::move(folder);
    return made;
}

// Puts the default style back after each test: the style is process-wide.
struct IconStyleTest : ::testing::Test {
    ~IconStyleTest() override { apply_icon_style(IconStyleConfig{}); }
};

TEST_F(IconStyleTest, FolderAndCapWordsGiveTheStyle) {
    // The number in the style is 0 for "filled", 1 for "duotone" and 2 for "outline" or an unknown
    // word. The flag is false for "square" and true for the other caps, "butt" included.
    const struct {
        const char* cap;
        const char* folder;
        IconStyle style;
    } cases[] = {
        {"round", "filled", {1.25f, 0, true}},
        {"square", "duotone", {1.25f, 1, false}},
        {"butt", "outline", {1.25f, 2, true}},
        {"round", "stripes", {1.25f, 2, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(icon_style_of(config(1.25f, c.cap, c.folder)), c.style) << c.cap << c.folder;
    }
}

TEST_F(IconStyleTest, RewritesWidthsAndEndsOnlyWhenTheStyleAsks) {
    // The first path already has the default width, 1.75, and round ends, so under the default
    // style only the second path changes, from 1 to 1.75.
    const std::string icon =
        "<path stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
        "<path stroke-width=\"1\"/>";
    EXPECT_EQ(styled_svg_text(icon),  // thin parts, too, take the style's width
              "<path stroke-width=\"1.75\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
              "<path stroke-width=\"1.75\"/>");
    // The cap word "square" comes out as butt caps and miter joins. The second path has no cap or
    // join attributes, and none are added to it.
    EXPECT_TRUE(apply_icon_style(config(2.25f, "square", "outline")));
    EXPECT_EQ(styled_svg_text(icon),
              "<path stroke-width=\"2.25\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"/>"
              "<path stroke-width=\"2.25\"/>");
    EXPECT_FALSE(apply_icon_style(config(2.25f, "square", "outline")));  // unchanged: kept
    EXPECT_TRUE(apply_icon_style(config(1.25f, "round", "outline")));
    EXPECT_EQ(styled_svg_text(icon),
              "<path stroke-width=\"1.25\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>"
              "<path stroke-width=\"1.25\"/>");
}

TEST_F(IconStyleTest, FolderDrawingFollowsTheFolderStyle) {
    apply_icon_style(config(1.75f, "round", "filled"));
    const std::string filled = folder_icon_svg_text();
    EXPECT_NE(filled.find("fill=\"currentColor\"/>"), std::string::npos);
    EXPECT_EQ(filled.find("stroke="), std::string::npos);
    apply_icon_style(config(2.25f, "round", "duotone"));
    const std::string duotone = folder_icon_svg_text();
    EXPECT_NE(duotone.find("fill-opacity=\"0.18\""), std::string::npos);
    EXPECT_NE(duotone.find("stroke-width=\"2.25\""), std::string::npos);
    // An unknown folder word draws the outline form, with no filled shape.
    apply_icon_style(config(1.75f, "round", "anything"));
    const std::string outline = folder_icon_svg_text();
    EXPECT_EQ(outline.find("fill=\"currentColor\""), std::string::npos);
    EXPECT_NE(outline.find("fill=\"none\""), std::string::npos);
}

}  // namespace
}  // namespace tovimar
