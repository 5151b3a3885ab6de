/*
 * Checks which font family is really drawn for the one named in the settings. The application font
 * and the kit theme are process-wide, and the first test changes them through `apply_ui_fonts`.
 */
#include "kit/kit_fonts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>

#include "kit/applied_palette.h"
#include "kit/kit_theme.h"

namespace tovimar {
namespace {

TEST(KitFonts, TheDefaultInterfaceFontIsAProportionalFaceAndTheFileListKeepsItsName) {
    ASSERT_TRUE(register_bundled_mono_font());
    AppSettings settings;
    ASSERT_EQ(settings.font_western, "Consolas");
    apply_ui_fonts(settings);
    // `QFontInfo` describes the font that was matched, while `QFont` would only repeat the family
    // asked for.
    const QFontInfo drawn(QApplication::font());
    EXPECT_FALSE(drawn.fixedPitch()) << drawn.family().toStdString();
    EXPECT_EQ(drawn.family(), default_ui_family());
    // The stored family is still the settings' one: file lists take it from the kit.
    EXPECT_EQ(kit_theme().font_family, "Consolas");
    EXPECT_TRUE(QFontInfo(QFont("Consolas")).fixedPitch());
}

TEST(KitFonts, AnInstalledOrChosenFamilyIsDrawnAsNamed) {
    EXPECT_EQ(drawn_ui_family("DejaVu Serif"), "DejaVu Serif");
    EXPECT_EQ(drawn_ui_family("Geist Mono"), "Geist Mono");
    EXPECT_FALSE(QFontInfo(QFont(default_ui_family())).fixedPitch());
}

}  // namespace
}  // namespace tovimar
