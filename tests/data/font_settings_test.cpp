/*
 * Checks the repair of stored font settings and the family that results from them. Normalizing
 * edits the settings in place: it clamps the size, fills blank names and settles the conflict
 * between two switches. The effective family is then worked out from the names and four flags.
 */
#include "data/font_settings.h"

#include <gtest/gtest.h>

#include "data/app_settings.h"

namespace tovimar {
namespace {

TEST(FontSettings, NormalizeClampsAndFillsBlankNames) {
    struct Case {
        float size;
        float expected;
    };
    for (const Case c : {Case{30, 22}, Case{10, 14}, Case{16.5f, 16.5f}, Case{22, 22}}) {
        AppSettings settings;
        settings.ui_font_size = c.size;
        normalize_font_settings(settings);
        EXPECT_EQ(settings.ui_font_size, c.expected) << c.size;
    }

    AppSettings settings;
    settings.font_custom = "   ";
    settings.font_cjk = "";
    settings.font_western = " Latin Sans ";
    normalize_font_settings(settings);
    // The fallback differs by field: a blank custom name becomes "Geist Mono", the other two
    // become "Consolas".
    EXPECT_EQ(settings.font_custom, "Geist Mono");
    EXPECT_EQ(settings.font_cjk, "Consolas");
    EXPECT_EQ(settings.font_western, " Latin Sans ") << "other names keep their blanks";

    settings.font_western = "\u3000\t";  // ideographic space counts as white space
    normalize_font_settings(settings);
    EXPECT_EQ(settings.font_western, "Consolas");
}

TEST(FontSettings, CustomFontIsSwitchedOffWhileTheLatinFontIsOn) {
    // Both switches start on in the first round and the Latin one wins; with it off, the custom
    // switch stays as stored.
    for (const bool western : {true, false}) {
        AppSettings settings;
        settings.font_western_enabled = western;
        settings.font_custom_enabled = true;
        normalize_font_settings(settings);
        EXPECT_EQ(settings.font_custom_enabled, !western);
    }
}

TEST(FontSettings, EffectiveInterfaceFamily) {
    struct Case {
        bool custom, western, follow_cjk, cjk;
        const char* expected;
    };
    // The custom font beats all other flags. Without it, the Latin switch must be on, or the
    // result is "Consolas" even when the CJK font is enabled. With it on, "CJK" needs both
    // follow_cjk and cjk; if either is false, "Latin" is used.
    const Case cases[] = {
        {true, false, false, false, "Mono"},    {true, true, true, true, "Mono"},
        {false, false, true, true, "Consolas"}, {false, false, false, false, "Consolas"},
        {false, true, true, true, "CJK"},       {false, true, true, false, "Latin"},
        {false, true, false, true, "Latin"},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.font_custom = "Mono";
        settings.font_cjk = "CJK";
        settings.font_western = "Latin";
        settings.font_custom_enabled = c.custom;
        settings.font_western_enabled = c.western;
        settings.font_western_follow_cjk = c.follow_cjk;
        settings.font_cjk_enabled = c.cjk;
        EXPECT_EQ(effective_ui_font_family(settings), c.expected)
            << c.custom << c.western << c.follow_cjk << c.cjk;
    }
}

}  // namespace
}  // namespace tovimar
