/*
 * Builds the Qt style rules for the settings blocks as one string, each colour taken from the
 * palette and written by `css_color`. Widgets are matched by their `kitRole` property, so a role's
 * spelling must agree with the one set on the widget. `app_style_sheet` appends the result after
 * its general rules, which lets these win wherever two selectors weigh the same.
 */
#include "settings/settings_style_sheet.h"

namespace tovimar {
namespace {

// `selector` may be a comma-separated list; the one colour then applies to every selector in it.
std::string color_rule(const char* selector, Color color) {
    return std::string(selector) + " { color: " + css_color(color) + "; }\n";
}

}  // namespace

std::string settings_style_rules(const StyleInputs& in) {
    using T = PaletteToken;
    const AppPalette& p = in.palette;
    const std::string border = css_color(p[T::Border]);
    std::string s;
    s += color_rule("QLabel[kitRole=\"settings-title\"], QLabel[kitRole=\"settings-label\"]",
                    p[T::Text]);
    s += color_rule(
        "QLabel[kitRole=\"settings-subtitle\"], QLabel[kitRole=\"settings-desc\"], "
        "QLabel[kitRole=\"settings-card-title\"], QLabel[kitRole=\"settings-table-head-cell\"]",
        p[T::Muted]);
    s += color_rule("QLabel[kitRole=\"field-message\"]", p[T::Danger]);
    s += color_rule("QLabel[kitRole=\"settings-link\"]", p[T::Accent]);
    s += color_rule("QLabel[kitRole=\"settings-faint\"]", p[T::Faint]);
    s += color_rule("QLabel[kitRole=\"settings-warn\"]", p[T::Warn]);
    s += color_rule("QLabel[kitRole=\"settings-faint-link\"]", p[T::Faint]);
    s += color_rule("QLabel[kitRole=\"settings-faint-link\"]:hover", p[T::Text]);
    s += "QWidget[kitRole=\"settings-card\"] { background: " + css_color(p[T::Bg]) +
         "; border: 1px solid " + border + "; border-radius: 8px; }\n";
    // `border: none` must come before `border-bottom`; the other way round it would remove the
    // bottom line too.
    s += "QWidget[kitRole=\"settings-card-head\"] { background: transparent; border: none; "
         "border-bottom: 1px solid " + border + "; border-radius: 0; }\n";
    s += "QLabel[kitRole=\"settings-hex-chip\"] { color: " + css_color(p[T::Muted]) +
         "; background: " + css_color(p[T::Bg]) + "; border: 1px solid " + border +
         "; border-radius: 5px; }\n";
    s += "QWidget[kitRole=\"settings-stepper\"] { border: 1px solid " +
         css_color(p[T::BorderStrong]) + "; border-radius: 6px; }\n";
    // This selector weighs as much as the general `QLineEdit:focus` and comes later in the sheet,
    // so its borders also hold while the field has focus.
    s += "QLineEdit[kitRole=\"settings-stepper-value\"] { color: " + css_color(p[T::Text]) +
         "; background: transparent; border: none; border-left: 1px solid " + border +
         "; border-right: 1px solid " + border + "; border-radius: 0; }\n";
    // At alpha 0.6, written as 153 of 255, the ground shows through the fill.
    s += "QWidget[kitRole=\"settings-menu-ghost\"] { background: " +
         css_color(with_alpha(p[T::Border], 0.6f)) + "; border-radius: 4px; }\n";
    s += "QWidget[kitRole=\"settings-token-row\"] { border-bottom: 1px solid " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-divider\"] { background: " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-table-head\"] { background: " + css_color(p[T::Raised]) +
         "; border-bottom: 1px solid " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-table-row\"] { border-bottom: 1px solid " + border + "; }\n";
    // The additional `[last="true"]` makes this selector heavier than the plain row rule, so the
    // last row loses its line.
    s += "QWidget[kitRole=\"settings-table-row\"][last=\"true\"] { border-bottom: none; }\n";
    s += "QWidget[kitRole=\"settings-table-row\"]:hover { background: " + css_color(p[T::Hover]) +
         "; }\n";
    return s;
}

}  // namespace tovimar
