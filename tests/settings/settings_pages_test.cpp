/*
 * Checks two small parts of the settings window: the search that filters the navigation, and the
 * choice of the window's colours. The search depends on the language column, which is shared state
 * that each navigation test sets before it filters. The colour test gives one theme a mix of
 * usable and unusable texts and compares each field with the kit's colour.
 */
#include "settings/settings_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/translation.h"
#include "settings/settings_window_colors.h"

namespace tovimar {
namespace {

// Matches against the translated label but collects the untranslated one, so a German search still
// returns names such as "Keys".
std::vector<std::string> shown_rows(std::string_view search) {
    std::vector<std::string> shown;
    for (const SettingsPageEntry& page : kSettingsPages) {
        if (settings_nav_shows(page.label, search)) shown.emplace_back(page.label);
    }
    return shown;
}

TEST(SettingsNav, TheSearchFiltersTranslatedLabelsTrimmedAndLowerCased) {
    set_language_column(0);
    const std::vector<std::string> all{"Appearance", "Behavior", "Menus", "Keys", "Advanced", "About"};
    struct Case {
        const char* search;
        std::vector<std::string> shown;
    };
    // Blank searches show all pages. The match may lie anywhere in the label: "a" finds "Behavior"
    // by its sixth letter and leaves out only "Menus" and "Keys".
    for (const Case& c : {Case{"", all}, Case{"   ", all}, Case{"APP", {"Appearance"}},
                          Case{" keys ", {"Keys"}}, Case{"a", {"Appearance", "Behavior",
                                                              "Advanced", "About"}},
                          Case{"zzz", {}}}) {
        EXPECT_EQ(shown_rows(c.search), c.shown) << "'" << c.search << "'";
    }
}

TEST(SettingsNav, AGermanInterfaceFiltersTheGermanLabels) {
    set_language_column(language_index("de"));
    EXPECT_EQ(shown_rows("tasten"), std::vector<std::string>{"Keys"});
    EXPECT_EQ(shown_rows("ERWEITERT"), std::vector<std::string>{"Advanced"});
    EXPECT_TRUE(shown_rows("keys").empty());
    // Puts the shared column back for later tests. The checks above don't stop the test when they
    // fail, so this line is still reached.
    set_language_column(0);
}

TEST(SettingsWindowColors, TextsThatAreNoColourTakeTheKitColours) {
    // Five different kit colours, so a fallback taken from the wrong field shows up.
    const SettingsWindowColors kit{color_from_rgb(0x111111), color_from_rgb(0x222222),
                                   color_from_rgb(0x333333), color_from_rgb(0x444444),
                                   color_from_rgb(0x555555)};
    ThemeColors colors;
    colors.background = "#0a0b0c";
    colors.border = "not a colour";
    colors.titlebar = "#abcdef";
    colors.divider = "";
    // The right length and a leading # aren't enough; the digits must be hexadecimal. Each field
    // falls back by itself, without affecting its good neighbours.
    colors.selection = "#zzzzzz";
    const SettingsWindowColors got = settings_window_colors(colors, kit);
    EXPECT_EQ(got.panel, color_from_rgb(0x0a0b0c));
    EXPECT_EQ(got.border, kit.border);
    EXPECT_EQ(got.bars, color_from_rgb(0xabcdef));
    EXPECT_EQ(got.divider, kit.divider);
    EXPECT_EQ(got.selected, kit.selected);
}

}  // namespace
}  // namespace tovimar
