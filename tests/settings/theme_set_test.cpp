/*
 * Checks how theme sets are parsed from JSON and how a registry collects them. The parser tests
 * read one good set and a list of bad ones through the returned Result. The registry test then
 * loads sets from text, where a later theme replaces an earlier one of the same name, and from a
 * folder, where the reload replaces what was loaded before.
 */
#include "settings/theme_set.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

constexpr char two_themes[] = R"({
  "name": "Set", "author": "me",
  "themes": [
    {"name": "Night", "mode": "dark", "colors": {"background": "#102030"},
     "highlight": {"syntax.keyword": "#aabbccdd"}},
    {"name": "Day", "mode": "light"}
  ]
})";

TEST(SettingsThemeSet, ParsesThemesWithModesAndColours) {
    Result<ThemeSet> set = parse_theme_set(two_themes);
    ASSERT_TRUE(set) << set.error().message;
    EXPECT_EQ(set->name, "Set");
    ASSERT_EQ(set->themes.size(), 2u);
    EXPECT_TRUE(set->themes[0].dark);
    EXPECT_EQ(color_to_hex(set->themes[0].colors.at("background")), "#102030");
    EXPECT_EQ(color_to_hex_alpha(set->themes[0].highlight.at("syntax.keyword")), "#aabbccdd");
    EXPECT_FALSE(set->themes[1].dark);
}

TEST(SettingsThemeSet, RejectsBrokenSets) {
    // One way to fail per entry: no text, cut-off JSON, no theme list, an object instead of a
    // list, an unknown mode, a colour that is not hex, and a repeated key.
    const char* broken[] = {
        "",
        "{",
        R"({"name": "x"})",
        R"({"name": "x", "themes": {}})",
        R"({"name": "x", "themes": [{"name": "a", "mode": "dusk"}]})",
        R"({"name": "x", "themes": [{"name": "a", "mode": "dark", "colors": {"b": "red"}}]})",
        R"({"name": "x", "name": "y", "themes": []})",
    };
    for (const char* text : broken) EXPECT_FALSE(parse_theme_set(text)) << text;
}

TEST(SettingsThemeSet, RegistryKeepsLastThemeOfANameAndReloadsAFolder) {
    ThemeRegistry registry;
    ASSERT_TRUE(registry.load_theme_set(two_themes));
    ASSERT_TRUE(registry.load_theme_set(
        R"({"name": "Other", "themes": [{"name": "Day", "mode": "dark"}]})"));
    EXPECT_TRUE(registry.find("Day")->dark);
    EXPECT_FALSE(registry.load_theme_set("not json"));
    // The rejected text leaves the loaded themes in place. The names come back sorted, with Day
    // listed once.
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Day", "Night"}));

    testing::TempDir dir;
    dir.write("a.json", R"({"name": "A", "themes": [{"name": "Dusk", "mode": "dark"}]})");
    dir.write("broken.json", "{");
    dir.write("notes.txt", R"({"name": "T", "themes": [{"name": "Txt", "mode": "dark"}]})");
    // Day and Night disappear, broken.json does not stop the reload, and notes.txt is ignored
    // although its content is valid.
    registry.reload_folder(dir.path());
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Dusk"}));
}

}  // namespace
}  // namespace tovimar
