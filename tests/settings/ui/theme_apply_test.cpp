/*
 * Applies themes and fonts, then reads the outcome back from process-wide state: the kit theme,
 * the theme registry, the current palette, the chrome surfaces and the application style sheet.
 * That state outlives a single test, so tests set the theme they need before they read, and the
 * one that loads a user folder restores the built-in set at its end. Expected colours come from
 * literals, from build_palette or from the role fixture, and are mostly compared as hex text. The
 * tests that grab pixels or polish widgets need a running QApplication.
 */
#include "settings/ui/theme_apply.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBrowser>

#include "kit/applied_palette.h"
#include "kit/kit_fonts.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/overlay_layer.h"
#include "settings/style_sheet.h"
#include "settings/theme_families.h"
#include "settings/ui/themes_folder_watch.h"
#include "support/kit_role_fixture.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

// A panel left to the palette (the activity popover's) is painted in the theme of the moment.
TEST(SettingsThemeApply, AnOverlayPanelKeepsTheRaisedColourOfTheTheme) {
    // The panel is built once and grabbed under both appearances, so a colour fixed at
    // construction could not match both themes. The sampled pixel is the middle of the 60 by 60
    // panel, well away from its edges.
    OverlayPanel panel("panel", 10);
    panel.resize(60, 60);
    const auto centre = [&] { return panel.grab().toImage().pixelColor(30, 30); };
    for (const char* appearance : {"light", "dark"}) {
        AppSettings settings;
        settings.appearance = appearance;
        apply_theme(settings);
        EXPECT_EQ(centre(), palette_qcolor(PaletteToken::Raised)) << appearance;
    }
}

TEST(SettingsThemeApply, BuiltInSetHoldsKamiAndKamiLight) {
    ASSERT_TRUE(load_builtin_theme_set());
    const KitThemeConfig* kami = kit_theme_registry().find("Kami");
    const KitThemeConfig* light = kit_theme_registry().find("Kami Light");
    // Both pointers are dereferenced below, so a missing theme has to end the test here.
    ASSERT_TRUE(kami && light);
    EXPECT_TRUE(kami->dark);
    EXPECT_FALSE(light->dark);
    EXPECT_EQ(kami->colors.size(), 47u);
    EXPECT_EQ(light->colors.size(), 47u);
    // The border is translucent (0x55 is 85 of 255, a third), so its alpha is compared too. The
    // two formatters also differ in case: color_to_hex_alpha gives lower-case digits and
    // color_to_hex upper-case ones, and the literals must follow that.
    EXPECT_EQ(color_to_hex_alpha(kami->colors.at("border")), "#2d5a8a55");
    EXPECT_EQ(color_to_hex(light->colors.at("muted.foreground")), "#6B6A64");
    EXPECT_EQ(kami->highlight.size(), 6u + 14u + 23u);
}

TEST(SettingsThemeApply, KamiSetFollowsTheAppearance) {
    apply_kami_theme_set("light");
    EXPECT_FALSE(kit_theme().dark);
    EXPECT_EQ(kit_theme().light_theme_name, "Kami Light");
    // The second call runs over the light theme left by the first, so it must replace the mode and
    // the colours, not just fill gaps.
    apply_kami_theme_set("dark");
    EXPECT_TRUE(kit_theme().dark);
    EXPECT_EQ(color_to_hex(kit_color("title_bar.background")), "#142847");
}

TEST(SettingsThemeApply, PureDarkPublishesPaletteChromeAndSettingsColours) {
    AppSettings settings;
    settings.appearance = "dark";
    settings.theme_family = "pure";
    apply_theme(settings);
    // These are read from the same settings object that was passed in, so a caller finds the
    // resolved colours there after apply_theme.
    EXPECT_EQ(settings.colors, (ThemeColors{"#141418", "#202026", "#2F2F37", "#1B1B20", "#E8E8EE",
                                            "#7896FF", "#7896FF", "#2F2F37"}));
    EXPECT_EQ(current_palette(), build_palette("pure", true));
    ASSERT_TRUE(chrome_surfaces_global());
    EXPECT_EQ(chrome_surfaces_global()->mode, "dark");
    EXPECT_EQ(color_to_hex(kit_color("background")), "#1B1B20");
    // The ring has the rgb of #7896FF with alpha 0x29, which is 41 of 255 or about 16 percent, so
    // a comparison without alpha would not tell it from the solid colour.
    EXPECT_EQ(color_to_hex_alpha(kit_color("ring")), "#7896ff29");
    EXPECT_EQ(chrome_text_color(), color_from_rgb(0xe8e8ee));
    // The dark selection #7896ff42 has lightness above 0.55.
    EXPECT_EQ(selected_row_text_color(), chrome_text_color());
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
}

// Works out the colour a fixture row expects. A plain source is looked up as a palette token; with
// the "contrast:" prefix the rest is looked up and the text colour that contrasts with it is
// returned. The lookup result is dereferenced directly, so each source has to name an existing
// token.
Color fixture_color(const AppPalette& palette, std::string_view source) {
    constexpr std::string_view contrast = "contrast:";
    if (source.starts_with(contrast)) {
        return contrast_text_color(*palette_token(palette, source.substr(contrast.size())));
    }
    return *palette_token(palette, source);
}

TEST(SettingsThemeApply, EveryPaletteRoleReachesTheKitInEveryFamilyAndMode) {
    for (const ThemeFamily& family : theme_families()) {
        for (const bool dark : {false, true}) {
            // Another theme of the kit first: every role must be written, none left over.
            apply_kami_theme_set(dark ? "light" : "dark");
            AppSettings settings;
            settings.theme_family = std::string(family.id);
            settings.appearance = dark ? "dark" : "light";
            apply_theme(settings);
            // The expected palette is built afresh from the family and mode instead of being read
            // from current_palette(), so a theme that was never published cannot agree with
            // itself.
            const AppPalette palette = build_palette(family.id, dark);
            for (const auto& [key, source] : test::palette_role_fixture) {
                const auto it = kit_theme().colors.find(key);
                // The iterator is dereferenced next, so a missing role stops the whole test, while
                // a wrong colour is only recorded and the remaining roles are still compared.
                ASSERT_NE(it, kit_theme().colors.end()) << key;
                EXPECT_EQ(color_to_hex_alpha(it->second),
                          color_to_hex_alpha(fixture_color(palette, source)))
                    << family.id << (dark ? " dark " : " light ") << key;
            }
        }
    }
}

TEST(SettingsThemeApply, PureDarkRolesAndTheStyleSheetThatReadsThem) {
    AppSettings settings;
    settings.appearance = "dark";
    // The family stays at its default here, so the literals below depend on that default as well
    // as on the dark mode.
    apply_theme(settings);
    EXPECT_EQ(color_to_hex(kit_color("button.primary.foreground")), "#0E1330");
    EXPECT_EQ(color_to_hex(kit_color("danger.foreground")), "#FFFFFF");
    EXPECT_EQ(color_to_hex(kit_color("success.foreground")), "#121216");
    EXPECT_EQ(color_to_hex(kit_color("tab.active.background")), "#202026");
    const std::string sheet = qApp->styleSheet().toStdString();
    // Each selector includes its opening brace, so that "QMenu {" cannot match a longer selector
    // such as "QMenu::item {".
    const std::pair<const char*, const char*> reads[] = {
        {"QPushButton[kitRole=\"button-primary\"] {", "button.primary.background"},
        {"QPushButton[kitRole=\"button-danger\"] {", "button.danger.foreground"},
        {"QScrollBar::handle:vertical {", "scrollbar.thumb.background"},
        {"QTabBar::tab:selected {", "tab.active.background"},
        {"QMenu {", "popover.background"},
    };
    for (const auto& [selector, key] : reads) {
        const size_t at = sheet.find(selector);
        // Without this stop, substr would throw on npos and the failing selector would not be
        // named.
        ASSERT_NE(at, std::string::npos) << selector;
        // Cuts the sheet from the selector up to the next closing brace, so the colour must occur
        // in this very rule; the same colour elsewhere in the sheet does not count.
        const std::string rule = sheet.substr(at, sheet.find('}', at) - at);
        EXPECT_NE(rule.find(css_color(kit_color(key))), std::string::npos) << rule;
    }
}

// A translucent role shows what lies under the widget: it is judged laid over `ground`
// (a transparent input's palette holds transparent black, which is no colour it shows).
Color color_of(const QColor& colour, Color ground) {
    const float a = float(colour.alphaF());
    // Ordinary alpha blending per channel: white (1.0) at alpha 0.5 over a ground of 0.2 gives 1.0
    // * 0.5 + 0.2 * 0.5 = 0.6. At alpha 0 the ground comes out unchanged, and the result is
    // opaque, so it can go straight into the luminance and contrast checks.
    const auto over = [a](double c, float g) { return float(c) * a + g * (1.0f - a); };
    return Color{over(colour.redF(), ground.r), over(colour.greenF(), ground.g),
                 over(colour.blueF(), ground.b), 1.0f};
}

// Plain Qt widgets and dialogs that no view styles take the theme from the application palette:
// no light input or dialog on a dark theme, and their text stays legible.
TEST(SettingsThemeApply, PlainQtWidgetsAndDialogsFollowTheTheme) {
    for (const std::string family : {"pure", "nord", "paper"}) {
        for (const bool dark : {true, false}) {
            AppSettings settings;
            settings.theme_family = family;
            settings.appearance = dark ? "dark" : "light";
            apply_theme(settings);
            const AppPalette& palette = current_palette();
            const std::string where = family + (dark ? " dark" : " light");
            QLineEdit line;
            QPlainTextEdit plain;
            QTextBrowser browser;
            QComboBox combo;
            QSpinBox spin;
            QScrollBar bar;
            QMessageBox message;
            QColorDialog colours;
            // A native dialog is drawn by the platform, so the palette checked here would say
            // nothing about it.
            colours.setOption(QColorDialog::DontUseNativeDialog);
            // The search popup's query: a transparent input on the raised popup.
            QLineEdit query;
            query.setStyleSheet("background: transparent; font-size: 15px;");
            query.ensurePolished();
            for (QWidget* widget : std::initializer_list<QWidget*>{
                     &line, &plain, &browser, &combo, &spin, &bar, &message, &colours, &query}) {
                // The widgets are never shown, and showing is what normally triggers polishing. It
                // is forced here so that the palette read next already includes the style and any
                // style sheet.
                widget->ensurePolished();
                const QPalette& p = widget->palette();
                const std::string name = where + " " + widget->metaObject()->className();
                // Every widget here stands on the raised popup or a window's ground.
                const auto color_of = [&](const QColor& colour) {
                    // The qualified name is needed because the lambda hides the function of the
                    // same name.
                    return tovimar::color_of(colour, palette[PaletteToken::Raised]);
                };
                // The comparison with `dark` tests both directions: a dark theme must stay below
                // 0.2 and a light theme must not.
                EXPECT_EQ(relative_luminance(color_of(p.color(QPalette::Window))) < 0.2f, dark)
                    << name;
                EXPECT_EQ(relative_luminance(color_of(p.color(QPalette::Base))) < 0.2f, dark)
                    << name;
                EXPECT_GE(contrast_ratio(color_of(p.color(QPalette::Text)),
                                         color_of(p.color(QPalette::Base))),
                          4.5f)
                    << name;
                // Window text is measured against the raised ground, not against Base, which is
                // the background of input fields.
                EXPECT_GE(contrast_ratio(color_of(p.color(QPalette::WindowText)),
                                         palette[PaletteToken::Raised]),
                          4.5f)
                    << name;
                // Disabled text may be fainter than normal text, so 3.0 is enough here instead of
                // 4.5.
                EXPECT_GE(contrast_ratio(color_of(p.color(QPalette::Disabled, QPalette::Text)),
                                         color_of(p.color(QPalette::Base))),
                          3.0f)
                    << name;
            }
        }
    }
}

TEST(SettingsThemeApply, AUserKamiFromTheThemesFolderIsKept) {
    testing::TempDataDir data;
    const std::string folder = data.exe_dir() + "/themes";
    // The file name is relative to the data folder, and "../themes" has to land in the same place
    // as `folder`, which is beside the executable. The theme takes the name of a built-in one on
    // purpose.
    data.write("../themes/mine.json",
               R"({"name": "Mine", "themes": [{"name": "Kami", "mode": "dark",)"
               R"( "colors": {"title_bar.background": "#123456"}}]})");
    // No event loop runs before the checks, so the constructor itself must have loaded the folder.
    ThemesFolderWatch watch(folder, nullptr);
    // The user's file defines no "Kami Light", so finding it shows that the built-in set is
    // present next to the user's theme.
    ASSERT_TRUE(kit_theme_registry().find("Kami Light"));
    EXPECT_EQ(color_to_hex(kit_theme_registry().find("Kami")->colors.at("title_bar.background")),
              "#123456");
    // Applying the set must not put the built-in Kami (title bar #142847) back over the user's
    // #123456.
    apply_kami_theme_set("dark");
    EXPECT_EQ(color_to_hex(kit_theme_registry().find("Kami")->colors.at("title_bar.background")),
              "#123456");
    // The registry is shared by the whole process. Reloading from a folder that was never created
    // drops the user's Kami, and loading the built-in set afterwards gives later tests the
    // original one.
    kit_theme_registry().reload_folder(data.exe_dir() + "/none");
    ASSERT_TRUE(load_builtin_theme_set());
}

TEST(SettingsThemeApply, UiFontSizeIsClamped) {
    AppSettings settings;
    settings.ui_font_size = 30;
    apply_ui_fonts(settings);
    EXPECT_EQ(kit_theme().font_size, 22);
    // The size is still 22 from the first call, so reading 14 below proves that the second call
    // took effect and was raised from 10.
    settings.ui_font_size = 10;
    apply_ui_fonts(settings);
    EXPECT_EQ(kit_theme().font_size, 14);
    EXPECT_EQ(kit_theme().font_family, "Consolas");
}

}  // namespace
}  // namespace tovimar
