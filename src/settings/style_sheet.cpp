#include "settings/style_sheet.h"

#include <cmath>

namespace tovimar {
namespace {

std::string byte_text(float channel) {
    return std::to_string(static_cast<int>(std::lround(channel * 255.0f)));
}

std::string px(int value) { return std::to_string(value) + "px"; }

}  // namespace

std::string css_color(Color c) {
    return "rgba(" + byte_text(c.r) + ", " + byte_text(c.g) + ", " + byte_text(c.b) + ", " +
           byte_text(c.a) + ")";
}

std::string app_style_sheet(const StyleInputs& in) {
    using T = PaletteToken;
    const AppPalette& p = in.palette;
    const std::string border = css_color(in.border);
    std::string s;
    s += "QWidget#main-window, QWidget#story-workspace { background: " + css_color(in.background) +
         "; color: " + css_color(in.foreground) + "; }\n";
    s += "QMenu { background: " + css_color(p[T::Raised]) + "; color: " + css_color(p[T::Text]) +
         "; border: 1px solid " + border + "; border-radius: " + px(in.radius_large) +
         "; padding: 4px; }\n";
    s += "QMenu::item { padding: 4px 16px 4px 8px; border-radius: " + px(in.radius) + "; }\n";
    s += "QMenu::item:selected { background: " + css_color(p[T::Hover]) + "; }\n";
    s += "QMenu::separator { height: 1px; background: " + border + "; margin: 4px 0; }\n";
    s += "QLabel[kitRole=\"key-hint\"] { background: " + css_color(in.skeleton) +
         "; color: " + css_color(in.foreground) + "; border: 1px solid " + border +
         "; border-radius: 4px; padding: 0 5px; font-family: \"" + in.mono_family +
         "\"; font-size: 11px; }\n";
    s += "QLabel[kitRole=\"section-heading\"] { color: " + css_color(p[T::Faint]) +
         "; font-size: 11px; font-weight: 600; }\n";
    s += "QFrame[kitRole=\"summary-card\"] { background: " + css_color(p[T::Surface]) +
         "; border: 1px solid " + border + "; border-radius: " + px(in.radius_large) + "; }\n";
    s += "QLabel[kitRole=\"summary-title\"] { color: " + css_color(p[T::Text]) +
         "; font-weight: 600; }\n";
    s += "QLabel[kitRole=\"summary-subtitle\"] { color: " + css_color(in.muted) + "; }\n";
    s += "QPushButton[kitRole=\"kit-button\"] { background: " + css_color(p[T::Surface]) +
         "; color: " + css_color(p[T::Text]) + "; border: 1px solid " + border +
         "; border-radius: " + px(in.radius) + "; padding: 4px 10px; }\n";
    s += "QToolButton[kitRole=\"kit-flat\"] { background: transparent; color: " +
         css_color(p[T::Text]) + "; border: none; border-radius: 4px; padding: 0 6px; }\n";
    s += "QToolButton[kitRole=\"path-seg\"] { background: transparent; color: " +
         css_color(p[T::Text]) + "; border: none; border-radius: 4px; padding: 0 3px; }\n";
    s += "QToolButton[kitRole=\"path-seg\"]:hover { background: " + css_color(p[T::Hover]) +
         "; }\n";
    s += "QPushButton[kitRole=\"kit-button\"]:hover, QToolButton[kitRole=\"kit-flat\"]:hover { "
         "background: " +
         css_color(p[T::Hover]) + "; }\n";
    s += "QPushButton[kitRole=\"kit-button\"]:disabled { color: " + css_color(in.muted) + "; }\n";
    // Text boxes and lists inside cards show the card through them.
    s += "QAbstractScrollArea[kitRole=\"card-box\"] { background: transparent; color: " +
         css_color(p[T::Text]) + "; border: none; }\n";
    s += "QAbstractScrollArea[kitRole=\"card-box\"] > #qt_scrollarea_viewport, "
         "QAbstractScrollArea[kitRole=\"card-box\"] > #qt_scrollarea_viewport > QWidget "
         "{ background: transparent; }\n";
    s += "QLabel[kitRole=\"placeholder\"] { color: " + css_color(in.muted) + "; }\n";
    s += "QSplitter[kitRole=\"dock-edges\"]::handle { background: " + css_color(p[T::Border]) +
         "; }\n";
    s += "QWidget#status-bar { background: " + css_color(p[T::Chrome]) +
         "; border-top: 1px solid " + css_color(p[T::Border]) + "; }\n";
    s += "QLabel#status-message { color: " + css_color(p[T::Muted]) + "; }\n";
    s += "QLineEdit:focus { border: 1px solid " + css_color(in.ring) + "; }\n";
    s += "QLineEdit[kitRole=\"path-edit\"] { background: " + css_color(p[T::Bg]) +
         "; color: " + css_color(p[T::Text]) + "; border: 1px solid " + css_color(p[T::Accent]) +
         "; border-radius: 5px; padding: 0 8px; }\n";
    s += "QToolTip { background: " + css_color(p[T::TooltipBg]) +
         "; color: " + css_color(p[T::TooltipFg]) + "; border: none; }\n";
    s += "QWidget { selection-background-color: " + css_color(in.accent) + "; }\n";
    return s;
}

}  // namespace tovimar
