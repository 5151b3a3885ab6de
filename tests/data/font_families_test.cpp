/*
 * Covers the choice of fonts from stored settings: splitting a family list, telling CJK families
 * and plain Latin names apart, and picking the file list font and text size.
 */
#include "data/font_families.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/app_settings.h"

namespace tovimar {
namespace {

TEST(FontFamilies, FirstFamilyAndCjkMarkers) {
    EXPECT_EQ(first_font_family("  Segoe UI , SimHei"), "Segoe UI");
    EXPECT_EQ(first_font_family("Inter"), "Inter");
    // The first family in a list decides: "Segoe UI, SimHei" is false although its second entry is
    // a Chinese font.
    const std::pair<const char*, bool> cases[] = {
        {"Microsoft YaHei, Segoe UI", true},
        {"Segoe UI, SimHei", false},
        {"\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91", true},  // 微软雅黑
        {"Noto Sans CJK SC", true},
        {"Source Han Sans", true},
        {"PingFang-SC", true},
        {"Consolas", false},
        {"Geist Mono", false},
    };
    for (const auto& [name, cjk] : cases) EXPECT_EQ(is_cjk_font_family(name), cjk) << name;
}

TEST(FontFamilies, PlainLatinNames) {
    EXPECT_TRUE(is_plain_latin_font_name("DejaVu Sans-Mono_2 & Co, x"));
    EXPECT_FALSE(is_plain_latin_font_name("Caf\xC3\xA9 Sans"));
    // The name is pure ASCII but is still refused, so a check of the characters alone would not be
    // enough.
    EXPECT_FALSE(is_plain_latin_font_name("SimHei"));
    EXPECT_FALSE(is_plain_latin_font_name("Font.Name"));
}

TEST(FontFamilies, FileListFontAndTextSize) {
    AppSettings settings;
    settings.font_cjk = "Sarasa";
    settings.font_western_enabled = false;
    EXPECT_EQ(file_list_font(settings), (FileListFont{"Sarasa", 400, {}}));
    settings.font_cjk_enabled = false;
    EXPECT_EQ(file_list_font(settings), (FileListFont{"Consolas", 400, {"Consolas"}}));
    // Sizes are clamped to 14 to 22, fractions survive, and NaN becomes 14 instead of passing
    // through the comparisons.
    const std::pair<float, float> sizes[] = {{30, 22}, {10, 14}, {16, 16}, {14, 14}, {22, 22}, {16.5f, 16.5f}, {std::nanf(""), 14}};
    for (const auto& [stored, used] : sizes) {
        settings.ui_font_size = stored;
        EXPECT_EQ(ui_text_size(settings), used) << stored;
    }
}

}  // namespace
}  // namespace tovimar
