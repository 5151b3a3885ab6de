#include "settings/settings_style_sheet.h"

namespace tovimar {
namespace {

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
    s += "QWidget[kitRole=\"settings-card\"] { background: " + css_color(p[T::Bg]) +
         "; border: 1px solid " + border + "; border-radius: 8px; }\n";
    s += "QWidget[kitRole=\"settings-card-head\"] { background: transparent; border: none; "
         "border-bottom: 1px solid " + border + "; border-radius: 0; }\n";
    s += "QWidget[kitRole=\"settings-divider\"] { background: " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-table-head\"] { background: " + css_color(p[T::Raised]) +
         "; border-bottom: 1px solid " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-table-row\"] { border-bottom: 1px solid " + border + "; }\n";
    s += "QWidget[kitRole=\"settings-table-row\"][last=\"true\"] { border-bottom: none; }\n";
    s += "QWidget[kitRole=\"settings-table-row\"]:hover { background: " + css_color(p[T::Hover]) +
         "; }\n";
    return s;
}

}  // namespace tovimar
