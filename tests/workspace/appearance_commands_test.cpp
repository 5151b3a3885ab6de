/*
 * Runs the commands that change fonts, themes and colours against a temporary data folder and
 * checks the settings in memory, the saved file and how often a theme or font was applied. A test
 * builds a fixture, which saves a light baseline, then runs a command and reads the outcome back
 * from disk. Where a command must refuse, the raw file text is compared before and after, which
 * shows that nothing was written.
 */
#include "workspace/appearance_commands.h"

#include <gtest/gtest.h>

#include "data/named_themes.h"
#include "data/translation.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// The data folder is declared first, so it is there before the constructor saves and is removed
// last.
struct AppearanceFixture {
    testing::TempDataDir data;
    WorkspaceState state;
    int themes_applied = 0;
    int fonts_applied = 0;
    AppSettings& settings() { return state.current_settings; }
    std::string saved() { return testing::read_text(data / "app-settings.json"); }

    // The callbacks capture this, so a fixture must stay where it was built and not be copied or
    // moved. They only count calls, which lets a test tell one application from two or none.
    AppearanceFixture() {
        set_language_column(0);
        state.appearance.apply_theme = [this](AppSettings&) { ++themes_applied; };
        state.appearance.apply_fonts = [this](const AppSettings&) { ++fonts_applied; };
        settings().appearance = "light";
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(save_app_settings(settings()));
    }
};

TEST(AppearanceCommands, FontSizeStopsAtItsLimitsWithoutSaving) {
    // Both starts sit on a limit and step outwards, 22 + 1 and 14 - 1, so the size has to stay as
    // it was.
    for (const auto& [start, step] : {std::pair{22.0f, 1.0f}, std::pair{14.0f, -1.0f}}) {
        AppearanceFixture f;
        f.settings().ui_font_size = start;
        ASSERT_TRUE(save_app_settings(f.settings()));
        const std::string before = f.saved();
        adjust_ui_font_size(f.state, step);
        EXPECT_EQ(f.settings().ui_font_size, start);
        EXPECT_EQ(f.fonts_applied, 0);
        EXPECT_EQ(f.saved(), before);
    }
    // Inside the range the step is taken, 16 + 1 = 17, then saved and applied once.
    AppearanceFixture f;
    f.settings().ui_font_size = 16;
    adjust_ui_font_size(f.state, 1);
    EXPECT_EQ(load_app_settings().ui_font_size, 17);
    EXPECT_EQ(f.fonts_applied, 1);
}

TEST(AppearanceCommands, EachFontChoiceSetsItsFlags) {
    struct Flags {
        bool cjk, western, custom;
        bool operator==(const Flags&) const = default;
    };
    struct Case {
        UiFontChoice which;
        Flags before, after;
    };
    // Western and custom exclude each other, while cjk is independent. Choosing custom from cjk
    // and western on, custom off, keeps cjk, clears western and sets custom; choosing cjk leaves
    // custom on.
    const Case cases[] = {
        {UiFontChoice::cjk, {false, false, true}, {true, false, true}},
        {UiFontChoice::western, {false, false, true}, {false, true, false}},
        {UiFontChoice::custom, {true, true, false}, {true, false, true}},
    };
    for (const Case& c : cases) {
        AppearanceFixture f;
        AppSettings& s = f.settings();
        s.font_cjk_enabled = c.before.cjk;
        s.font_western_enabled = c.before.western;
        s.font_custom_enabled = c.before.custom;
        set_ui_font(f.state, c.which, "Noto Sans");
        const AppSettings loaded = load_app_settings();
        // The name must land in the field of the chosen font, so the field is picked by the same
        // choice that was passed in.
        const std::string& name = c.which == UiFontChoice::cjk       ? loaded.font_cjk
                                  : c.which == UiFontChoice::western ? loaded.font_western
                                                                     : loaded.font_custom;
        EXPECT_EQ(name, "Noto Sans");
        EXPECT_EQ((Flags{loaded.font_cjk_enabled, loaded.font_western_enabled,
                         loaded.font_custom_enabled}),
                  c.after);
        EXPECT_EQ(f.fonts_applied, 1);
    }
}

TEST(AppearanceCommands, ThemeFamilyAndOverrideApplyAndSave) {
    AppearanceFixture f;
    set_theme_family(f.state, "nord", note_now());
    EXPECT_EQ(f.state.notes.status_message(), "theme applied: nord");
    EXPECT_EQ(load_app_settings().theme_family, "nord");
    // Overrides are stored under family and mode joined by a colon. The family was set to nord
    // just above and the fixture is in light mode, hence "nord:light".
    set_theme_override(f.state, "accent", "#ff0000");
    EXPECT_EQ(load_app_settings().theme_overrides.at("nord:light").at("accent"), "#ff0000");
    EXPECT_EQ(f.themes_applied, 2);
    EXPECT_EQ(theme_override_key(f.settings()), "nord:light");
    // The mode text is case sensitive: "Dark" still yields the light key, while "dark" in the
    // export test selects the dark entry.
    f.settings().appearance = "Dark";
    EXPECT_EQ(theme_override_key(f.settings()), "nord:light");
}

TEST(AppearanceCommands, ImportMergesUnderTheCurrentModeOrChangesNothing) {
    struct Case {
        std::string text;
        bool valid;
        std::string family;
        std::map<std::string, std::string> entry;  // "{family}:light" afterwards
    };
    // An unknown family, or a version or mode of the wrong type, is tolerated and the rest still
    // imports. An override that is not a string, a repeated key, text after the object or a bare
    // null rejects the whole import.
    const Case cases[] = {
        {R"({"family": "nord"})", true, "nord", {{"bg", "#111111"}}},
        {R"({"family": "nope"})", true, "pure", {{"bg", "#111111"}}},
        {R"({"version": 1, "mode": 2})", true, "pure", {{"bg", "#111111"}}},
        // Exported in dark mode: lands under the light entry of its family.
        {R"({"version": "tovimar.theme/v1", "family": "pure", "mode": "dark",)"
         R"( "overrides": {"accent": "#ff7eab"}})",
         true, "pure", {{"accent", "#ff7eab"}, {"bg", "#111111"}}},
        {R"({"overrides": {"bg": "#222222", "text": "not a colour"}})", true, "pure",
         {{"bg", "#222222"}, {"text", "not a colour"}}},
        {R"({"overrides": {"bg": 5}})", false, "", {}},
        {R"({"family": "nord", "family": "pure"})", false, "", {}},
        {R"({"family": "nord"} trailing)", false, "", {}},
        {"null", false, "", {}},
    };
    for (const Case& c : cases) {
        AppearanceFixture f;
        // Both families start with a bg entry, so a merge can be told from a replacement:
        // importing only an accent must leave two keys.
        f.settings().theme_overrides["pure:light"] = {{"bg", "#111111"}};
        f.settings().theme_overrides["nord:light"] = {{"bg", "#111111"}};
        ASSERT_TRUE(save_app_settings(f.settings()));
        const std::string before = f.saved();
        ASSERT_EQ(import_theme_file_text(f.state, c.text), c.valid) << c.text;
        if (!c.valid) {
            // Rejection is all or nothing, so neither the file nor the applied theme may change.
            EXPECT_EQ(f.saved(), before) << c.text;
            EXPECT_EQ(f.themes_applied, 0);
            continue;
        }
        const AppSettings loaded = load_app_settings();
        EXPECT_EQ(loaded.theme_family, c.family) << c.text;
        EXPECT_EQ(loaded.theme_overrides.at(c.family + ":light"), c.entry) << c.text;
        EXPECT_EQ(f.themes_applied, 1);
    }
}

TEST(AppearanceCommands, ImportedFilesMergeAndAnEmptyMapIsCreated) {
    AppearanceFixture f;
    // An empty overrides object still creates the entry; without it, at() on the next line would
    // throw.
    ASSERT_TRUE(import_theme_file_text(f.state, R"({"overrides": {}})"));
    EXPECT_TRUE(load_app_settings().theme_overrides.at("pure:light").empty());
    ASSERT_TRUE(import_theme_file_text(f.state, R"({"overrides": {"bg": "#000000"}})"));
    // The second import has no bg, so the bg from the first must survive beside the new text
    // colour.
    ASSERT_TRUE(import_theme_file_text(f.state, R"({"overrides": {"text": "#ffffff"}})"));
    EXPECT_EQ(load_app_settings().theme_overrides.at("pure:light"),
              (std::map<std::string, std::string>{{"bg", "#000000"}, {"text", "#ffffff"}}));
}

TEST(AppearanceCommands, ExportTextTakesTheCurrentEntry) {
    AppearanceFixture f;
    f.settings().theme_family = "ocean";
    f.settings().appearance = "dark";
    // The keys are inserted as bg, accent but exported as accent, bg, because the map keeps them
    // sorted. The light entry is there to show that it stays out of a dark export.
    f.settings().theme_overrides["ocean:dark"] = {{"bg", "#0c1622"}, {"accent", "#ff7eab"}};
    f.settings().theme_overrides["ocean:light"] = {{"bg", "#ffffff"}};
    EXPECT_EQ(current_theme_export_text(f.settings()),
              "{\n  \"version\": \"tovimar.theme/v1\",\n  \"family\": \"ocean\",\n"
              "  \"mode\": \"dark\",\n  \"overrides\": {\n    \"accent\": \"#ff7eab\",\n"
              "    \"bg\": \"#0c1622\"\n  }\n}");
    f.settings().theme_family = "pure";
    // A family without overrides writes an empty object on one line and does not drop the field.
    EXPECT_TRUE(current_theme_export_text(f.settings()).ends_with("  \"overrides\": {}\n}"));
}

TEST(AppearanceCommands, ColourResetOnlyOnTheAppearancePage) {
    AppearanceFixture f;
    f.settings().colors.titlebar = "#123456";
    ASSERT_TRUE(save_app_settings(f.settings()));
    const std::string before = f.saved();
    // On this page the command only reports; the file and the applied theme stay untouched.
    f.state.settings_page = 2;
    reset_appearance_colors(f.state, note_now());
    EXPECT_EQ(f.state.notes.status_message(), "nothing to reset on this page");
    EXPECT_EQ(f.saved(), before);
    EXPECT_EQ(f.themes_applied, 0);

    // One fixture serves both rounds, so the count of 2 at the end means one application per reset
    // and none from the refused call above.
    for (const std::string mode : {"light", "dark"}) {
        f.state.settings_page = 0;
        // The appearance setting stays "light" in both rounds, so it is theme_mode that picks the
        // preset.
        f.state.theme_mode = mode;
        reset_appearance_colors(f.state, note_now());
        EXPECT_EQ(f.state.notes.status_message(), "appearance colors reset");
        // The file holds the preset; the theme applied afterwards rewrites only memory.
        Result<AppSettings> stored = parse_app_settings(f.saved());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->colors,
                  mode == "dark" ? kami_theme_colors() : default_light_theme_colors());
    }
    EXPECT_EQ(f.themes_applied, 2);
}

}  // namespace
}  // namespace tovimar
