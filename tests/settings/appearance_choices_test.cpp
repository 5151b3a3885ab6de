/*
 * Checks the rules behind the Appearance page: which item a stored setting selects, what typed
 * colours and sizes are accepted, and how accent overrides are marked, saved and reset. The first
 * tests call the conversions directly. The later ones run commands on a fixture's workspace state
 * and read the settings back with load_app_settings, so they check both the live state and what
 * was saved.
 */
#include "settings/appearance_choices.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "data/data_paths.h"
#include "settings/app_palette.h"
#include "settings/settings_segments.h"
#include "workspace/appearance_commands.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

TEST(AppearanceChoices, StoredValuesShowTheirItems) {
    struct Case {
        SettingsSegment segment;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(AppSettings&);
        uint32_t shown;
    };
    // Several stored values can share an item or fall to another one. Following the system shows
    // item 2 even with "light" stored, Outline shows the same item as Pill, and "comfy" isn't read
    // as "comfortable".
    const Case cases[] = {
        {SettingsSegment::appearance_mode, [](AppSettings& s) { s.follow_system = true; s.appearance = "light"; }, 2},
        {SettingsSegment::appearance_mode, [](AppSettings& s) { s.follow_system = false; s.appearance = "dark"; }, 1},
        {SettingsSegment::ws_tab_style, [](AppSettings& s) { s.workspace_tab_style = WorkspaceTabStyle::Pill; }, 0},
        {SettingsSegment::ws_tab_style, [](AppSettings& s) { s.workspace_tab_style = WorkspaceTabStyle::Outline; }, 0},
        {SettingsSegment::ws_tab_style, [](AppSettings& s) { s.workspace_tab_style = WorkspaceTabStyle::Underline; }, 1},
        {SettingsSegment::list_density, [](AppSettings& s) { s.list_density = "comfortable"; }, 1},
        {SettingsSegment::list_density, [](AppSettings& s) { s.list_density = "comfy"; }, 2},
        {SettingsSegment::icon_stroke, [](AppSettings& s) { s.icon_config.stroke = 1.5f; }, 0},
        {SettingsSegment::icon_stroke, [](AppSettings& s) { s.icon_config.stroke = 1.9f; }, 1},
        {SettingsSegment::icon_stroke, [](AppSettings& s) { s.icon_config.stroke = 2.0f; }, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from default settings, so no value carries over from the one before.
        AppSettings settings;
        c.set(settings);
        EXPECT_EQ(segment_index(settings, c.segment), c.shown) << segment_spec(c.segment).name;
    }
}

TEST(AppearanceChoices, HexTextRoundsAndKeepsTheAlphaPair) {
    // 0x2f = 47 is 0.18431...; truncating 0.1843 × 255 gives 46 (2E).
    EXPECT_EQ(page_hex(Color{47 / 255.0f, 0x6b / 255.0f, 1, 1}), "#2F6BFF");
    // Half alpha is 127.5, which rounds to 128 and gives the pair 80. An opaque colour is written
    // without a pair, as in the line above.
    EXPECT_EQ(page_hex(Color{0, 0, 0, 0.5f}), "#00000080");
    EXPECT_EQ(*parse_token_hex("  #2f6bff "), "#2F6BFF");
    EXPECT_EQ(parse_token_hex("#12").error().message, "invalid colour: #12");
}

TEST(AppearanceChoices, TypedSizesAreWholePixelsFrom14To22) {
    // Spaces around the number are allowed, and both ends of the range are valid.
    for (const char* good : {"14", "22", " 18 "}) EXPECT_TRUE(parse_ui_font_size(good).ok()) << good;
    // Fractions and exponents are refused along with text, empty input and sizes out of range, all
    // with the same message.
    for (const char* bad : {"abc", "13", "23", "16.5", "", "1e1"}) {
        const Result<float> size = parse_ui_font_size(bad);
        ASSERT_FALSE(size.ok()) << bad;
        EXPECT_EQ(size.error().message, "enter a size from 14 to 22 px");
    }
}

TEST(AppearanceChoices, TheFamilyAccentSwatchIsStoredMarkedAndResetAlone) {
    CommandFixture f;
    // A reference to the live settings, so the checks below see what the commands change.
    AppSettings& s = f.state.current_settings;
    s.theme_family = "ocean";
    s.appearance = "dark";
    // An unrelated override in the same family and mode, there to show that resetting the accent
    // leaves its neighbours alone.
    s.theme_overrides["ocean:dark"]["ok"] = "#00FF00";
    const std::vector<AccentSwatch> swatches = accent_swatches(s);
    ASSERT_EQ(swatches.size(), 5u);
    // Without an override the family's own accent is the marked swatch, yet it doesn't count as
    // overridden.
    EXPECT_TRUE(swatches[0].marked);
    EXPECT_EQ(swatches[0].hex, page_hex(build_palette("ocean", true)[PaletteToken::Accent]));
    EXPECT_FALSE(token_overridden(s, "accent"));

    // Picking the family's own colour still stores an override, although the palette would look
    // the same without one.
    set_theme_override(f.state, "accent", swatches[0].hex);
    EXPECT_TRUE(token_overridden(s, "accent"));
    EXPECT_EQ(load_app_settings().theme_overrides["ocean:dark"]["accent"], swatches[0].hex);

    set_theme_override(f.state, "accent", swatches[1].hex);
    EXPECT_TRUE(accent_swatches(s)[1].marked);
    EXPECT_FALSE(accent_swatches(s)[0].marked);

    reset_theme_override(f.state, "accent");
    EXPECT_FALSE(token_overridden(s, "accent"));
    EXPECT_TRUE(token_overridden(s, "ok"));
    EXPECT_TRUE(accent_swatches(s)[0].marked);
    // A reset removes the key from the saved map; it doesn't store the family's colour or an empty
    // text.
    EXPECT_EQ(load_app_settings().theme_overrides["ocean:dark"].count("accent"), 0u);
}

TEST(AppearanceChoices, TheSizeStopsAt22AndTheGroupsHoldEveryTokenOnce) {
    CommandFixture f;
    f.state.current_settings.ui_font_size = 22;
    adjust_ui_font_size(f.state, 1);
    EXPECT_EQ(f.state.current_settings.ui_font_size, 22);
    EXPECT_FALSE(std::filesystem::exists(app_settings_path()));  // nothing changed, nothing saved

    std::vector<std::string_view> listed;
    for (const TokenGroup& group : token_groups()) listed.insert(listed.end(), group.tokens.begin(), group.tokens.end());
    std::vector<std::string_view> names(palette_token_names.begin(), palette_token_names.end());
    // Groups list tokens in their own order, so both lists are sorted first. Equal lists then mean
    // that no token is missing, unknown or listed twice.
    std::ranges::sort(listed);
    std::ranges::sort(names);
    EXPECT_EQ(listed, names);
}

}  // namespace
}  // namespace tovimar
