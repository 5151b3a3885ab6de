/*
 * Pins the rules for the theme list kept in the settings and for hex colour text. Most tests build
 * an AppSettings in memory, pass it to a repair or migration function that changes it in place,
 * and compare the result with the built-in colours. The boolean results tell whether something
 * changed, so a repeated repair or migration has to return false. Colours are compared as plain
 * strings, which makes letter case part of the expected value. The last test goes through a
 * settings file instead.
 */
#include "data/named_themes.h"

#include <gtest/gtest.h>

#include "data/app_settings.h"
#include "data/settings_test_support.h"

namespace tovimar {
namespace {

// The eight colours all differ from each other and from the built-in ones, so an overwritten or
// swapped field shows up when whole themes are compared.
NamedTheme user_theme(const std::string& name, const std::string& mode = "dark") {
    return {
        name,
        mode,
        {"#010101", "#020202", "#030303", "#040404", "#050505", "#060606", "#070707", "#080808"}};
}

std::vector<std::string> theme_names(const AppSettings& settings) {
    std::vector<std::string> names;
    for (const NamedTheme& theme : settings.themes) names.push_back(theme.name);
    return names;
}

TEST(NamedThemes, BuiltinsKeepTheLetterCaseOfTheirColours) {
    const auto themes = builtin_named_themes();
    // The later tests index the list by position: Kami, Kami Light, Default Dark, Default Light.
    // The size is asserted first because the lines below read up to index 3.
    ASSERT_EQ(themes.size(), 4u);
    EXPECT_EQ(themes[0].colors, kami_theme_colors());
    EXPECT_EQ(themes[1].colors, kami_light_theme_colors());
    EXPECT_EQ(themes[3].colors, default_light_theme_colors());
    EXPECT_EQ(themes[0].colors.foreground, "#FAF9F5");
    EXPECT_EQ(themes[2].name, "Default Dark");
    EXPECT_EQ(themes[2].colors.accent, "#38bdf8");
    EXPECT_EQ(themes[1].mode, "light");
}

// "Night Pim" becomes "Kami" and takes the built-in mode and colours, so the stored "light" is
// lost. Once a Kami theme exists, Kami Light is not added. A list without Kami gets the two Kami
// themes in front but not the Default ones, and an empty list gets all four.
TEST(NamedThemes, LegacyNamesAndMissingBuiltinsAreRestored) {
    AppSettings night;
    night.themes = {user_theme("Night Pim", "light")};
    night.active_theme = "Night Pim Light";
    restore_builtin_theme_names(night);
    ASSERT_EQ(night.themes.size(), 1u) << "a theme named Kami now exists";
    EXPECT_EQ(night.themes[0], (NamedTheme{"Kami", "dark", kami_theme_colors()}));
    EXPECT_EQ(night.active_theme, "Kami Light");

    AppSettings own;
    own.themes = {user_theme("Mine")};
    restore_builtin_theme_names(own);
    EXPECT_EQ(theme_names(own), (std::vector<std::string>{"Kami", "Kami Light", "Mine"}));

    AppSettings empty;
    empty.themes.clear();
    restore_builtin_theme_names(empty);
    EXPECT_EQ(empty.themes, builtin_named_themes());
}

TEST(NamedThemes, BuiltinThemesGetTheirColoursAndModesBack) {
    AppSettings settings;
    // With no active theme, a true result can only come from the repaired list entries. The
    // default settings already hold the four built-ins, so the theme pushed below lands at index
    // 4.
    settings.active_theme.reset();
    settings.themes[2].colors.accent = "#ff0000";
    settings.themes[1].mode = "dark";
    settings.themes.push_back(user_theme("Mine"));
    EXPECT_TRUE(reset_builtin_and_active_theme(settings));
    EXPECT_EQ(settings.themes[2].colors.accent, "#38bdf8");
    EXPECT_EQ(settings.themes[1].mode, "light");
    EXPECT_EQ(settings.themes[4], user_theme("Mine")) << "user themes keep their colours";
    EXPECT_FALSE(reset_builtin_and_active_theme(settings));
}

TEST(NamedThemes, ActiveThemeGivesItsColoursAndModeOnlyWhenTheyDiffer) {
    AppSettings settings;
    settings.active_theme = "Default Light";
    EXPECT_TRUE(reset_builtin_and_active_theme(settings));
    EXPECT_EQ(settings.colors, default_light_theme_colors());
    EXPECT_EQ(settings.appearance, "light");

    // The mode travels with the colours: the first call copied both, and now that the colours
    // match, a differing appearance alone is left as the user set it.
    settings.appearance = "dark";
    EXPECT_FALSE(reset_builtin_and_active_theme(settings)) << "equal colours touch nothing";
    EXPECT_EQ(settings.appearance, "dark");

    AppSettings unknown;
    unknown.active_theme = "Gone";
    unknown.colors.accent = "#123456";
    unknown.appearance = "light";
    const AppSettings before = unknown;
    EXPECT_FALSE(reset_builtin_and_active_theme(unknown));
    EXPECT_EQ(unknown, before);
}

TEST(NamedThemes, OldSelectionColoursAreMigrated) {
    struct Case {
        const char* name;
        std::optional<std::string> active_theme;
        std::string appearance;
        std::string selection;
        std::string expected;
    };
    const Case cases[] = {
        {"dark without a theme", std::nullopt, "dark", "#CCE8FF", "#454545"},
        {"light without a theme", std::nullopt, "light", "#CCE8FF", "#E8E6DC"},
        {"unknown theme, light", "Gone", "light", "264F78", "#e8e8e8"},
        {"Kami Light in lower case", "kami light", "dark", " #bfdbfe ", "#E8E6DC"},
        {"current colour stays", std::nullopt, "light", "#E8E6DC", "#E8E6DC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppSettings settings;
        settings.themes.clear();
        settings.active_theme = c.active_theme;
        settings.appearance = c.appearance;
        settings.colors.selection = c.selection;
        // The Kami migration runs first and the default one only if it changed nothing. That order
        // decides the light result: without an active theme the Kami value #E8E6DC wins, while the
        // unknown theme "Gone" falls through to #e8e8e8. For "kami light" the name, matched
        // without regard to case, outranks the dark appearance.
        const bool kami = migrate_selection_color_kami(settings);
        const bool fallback = !kami && migrate_selection_color_default(settings);
        EXPECT_EQ(settings.colors.selection, c.expected);
        EXPECT_EQ(kami || fallback, c.selection != c.expected);
    }
}

TEST(NamedThemes, OldSelectionColoursOfSavedThemesAreMigrated) {
    AppSettings settings;
    settings.themes = {user_theme("KAMI LIGHT", "light"), user_theme("Mine", "light"),
                       user_theme("Default Light", "dark"), user_theme("Other")};
    settings.themes[0].colors.selection = "#e4ecf5";
    settings.themes[1].colors.selection = "##cce8ff";
    settings.themes[2].colors.selection = "#264f78";
    settings.themes[3].colors.selection = "cce8ff";
    // Each migration handles its own themes: the Kami one changes entry 0, the default one the
    // other three. "Default Light" is stored with mode "dark" yet gets the light #e8e8e8, so its
    // name counts before its mode.
    EXPECT_TRUE(migrate_selection_color_kami(settings));
    EXPECT_TRUE(migrate_selection_color_default(settings));
    EXPECT_EQ(settings.themes[0].colors.selection, "#E8E6DC");
    EXPECT_EQ(settings.themes[1].colors.selection, "#e8e8e8");
    EXPECT_EQ(settings.themes[2].colors.selection, "#e8e8e8");
    EXPECT_EQ(settings.themes[3].colors.selection, "#454545");
    EXPECT_FALSE(migrate_selection_color_kami(settings));
    EXPECT_FALSE(migrate_selection_color_default(settings));
}

TEST(NamedThemes, ParseHexRgb) {
    // Outer blanks and leading # signs are dropped. Three digits are doubled, so abc gives aabbcc;
    // with eight characters only the first six count, even if the rest are not hex. Four or five
    // characters give no colour.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"#abc", 0xaabbcc},        {"##1b365d", 0x1b365d},  {"  #FAF9F5\t", 0xfaf9f5},
        {"#1B365D18", 0x1b365d},   {"#1B365Dzz", 0x1b365d}, {"abcdef", 0xabcdef},
        {"#abcde", std::nullopt},  {"#abcg", std::nullopt}, {"#abg", std::nullopt},
        {"#12345g", std::nullopt}, {"", std::nullopt},      {"   ", std::nullopt},
        {"#", std::nullopt},       {"#ab c", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parse_hex_rgb(text), expected) << text;
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the test that needs the settings
// folder has a suite of its own.
class NamedThemesFile : public testing::SettingsFolder {};

TEST_F(NamedThemesFile, NightPimLoadsAsKami) {
    write_settings(R"({"themes": [{"name": "Night Pim", "mode": "light", "colors": {
        "titlebar": "#000000", "toolbar": "#000000", "divider": "#000000",
        "background": "#000000", "foreground": "#000000", "accent": "#000000",
        "selection": "#000000", "border": "#000000", "glow": "#ffffff"}}]})");
    const AppSettings settings = load_app_settings();
    ASSERT_EQ(settings.themes.size(), 1u);
    EXPECT_EQ(settings.themes[0], (NamedTheme{"Kami", "dark", kami_theme_colors()}));
}

}  // namespace
}  // namespace tovimar
