/*
 * Writes the application's Qt style sheet as one string, from kit roles looked up by key and from
 * palette tokens. `app_style_sheet` appends block after block through `rule`, with colours
 * formatted by `css_color`, and finishes with the settings rules. The order of the blocks is part
 * of the result: where two matching selectors weigh the same, Qt takes the later one. Nothing is
 * kept between calls, so a change of theme or radius needs a new sheet.
 */
#include "settings/style_sheet.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "settings/settings_style_sheet.h"

namespace tovimar {
namespace {

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and is written as 128.
// Channels are expected in 0..1; nothing is clamped here.
std::string byte_text(float channel) {
    return std::to_string(static_cast<int>(std::lround(channel * 255.0f)));
}

std::string px(int value) { return std::to_string(value) + "px"; }

using Declarations = std::initializer_list<std::pair<std::string_view, std::string>>;

// Appends one block, such as "QMenu::separator { height: 1px; margin: 4px 0; }" and a line break.
// Declarations keep their order and values go in as they are, so a length must already carry its
// unit.
void rule(std::string& sheet, std::string_view selector, Declarations declarations) {
    sheet += selector;
    sheet += " {";
    for (const auto& [property, value] : declarations) {
        sheet += ' ';
        sheet += property;
        sheet += ": ";
        sheet += value;
        sheet += ';';
    }
    sheet += " }\n";
}

// The kit's button variants as `kitRole` values of push buttons; each reads its role group.
constexpr std::pair<std::string_view, std::string_view> button_variants[] = {
    {"button-primary", "button.primary"}, {"button-secondary", "button.secondary"},
    {"button-danger", "button.danger"},   {"button-info", "button.info"},
    {"button-success", "button.success"}, {"button-warning", "button.warning"},
};

}  // namespace

// Alpha is written on the same 0..255 scale as the colours: white at alpha 0.4 gives "rgba(255,
// 255, 255, 102)".
std::string css_color(Color c) {
    return "rgba(" + byte_text(c.r) + ", " + byte_text(c.g) + ", " + byte_text(c.b) + ", " +
           byte_text(c.a) + ")";
}

// `in.role` must hold a callable, since calling an empty `std::function` throws. It is asked for
// every key used below, so it has to have an answer for each of them.
std::string app_style_sheet(const StyleInputs& in) {
    using T = PaletteToken;
    const AppPalette& p = in.palette;
    const auto role = [&](std::string_view key) { return css_color(in.role(key)); };
    const auto token = [&](T t) { return css_color(p[t]); };
    const std::string border = role("border");
    const std::string line = "1px solid " + border;
    std::string s;
    // Names after `#` match a widget's objectName; renaming the widget without changing the
    // selector silently loses the style.
    rule(s, "QWidget#main-window, QWidget#story-workspace",
         {{"background", role("background")}, {"color", role("foreground")}});
    rule(s, "QMenu",
         {{"background", role("popover.background")},
          {"color", role("popover.foreground")},
          {"border", line},
          {"border-radius", px(in.radius_large)},
          {"padding", "4px"}});
    rule(s, "QMenu::item", {{"padding", "4px 16px 4px 8px"}, {"border-radius", px(in.radius)}});
    rule(s, "QMenu::item:selected", {{"background", role("list.hover.background")}});
    rule(s, "QMenu::separator", {{"height", "1px"}, {"background", border}, {"margin", "4px 0"}});
    rule(s, "QLabel[kitRole=\"section-heading\"]",
         {{"color", token(T::Faint)}, {"font-size", "11px"}, {"font-weight", "600"}});
    rule(s, "QFrame[kitRole=\"summary-card\"]",
         {{"background", role("group_box.background")},
          {"border", line},
          {"border-radius", px(in.radius_large)}});
    rule(s, "QLabel[kitRole=\"summary-title\"]",
         {{"color", role("group_box.foreground")}, {"font-weight", "600"}});
    rule(s, "QLabel[kitRole=\"summary-subtitle\"], QLabel[kitRole=\"placeholder\"]",
         {{"color", role("muted.foreground")}});
    rule(s, "QPushButton[kitRole=\"kit-button\"]",
         {{"background", role("button.background")},
          {"color", role("button.foreground")},
          {"border", line},
          {"border-radius", px(in.radius)},
          {"padding", "4px 10px"}});
    rule(s, "QPushButton[kitRole=\"kit-button\"]:hover",
         {{"background", role("button.hover.background")}});
    // Must follow the hover rule: a button pressed with the mouse is hovered as well, both
    // selectors weigh the same, and the later one decides.
    rule(s, "QPushButton[kitRole=\"kit-button\"]:pressed",
         {{"background", role("button.active.background")}});
    rule(s, "QPushButton[kitRole=\"kit-button\"]:disabled", {{"color", role("muted.foreground")}});
    // Each variant yields a base, a hover and a pressed rule. For "button.primary" the keys asked
    // for are "button.primary.background", "button.primary.foreground",
    // "button.primary.hover.background" and "button.primary.active.background", so a new table
    // entry needs all four roles.
    for (const auto& [kit_role, group] : button_variants) {
        const std::string selector = "QPushButton[kitRole=\"" + std::string(kit_role) + "\"]";
        const std::string key(group);
        rule(s, selector,
             {{"background", role(key + ".background")},
              {"color", role(key + ".foreground")},
              {"border", "none"},
              {"border-radius", px(in.radius)},
              {"padding", "4px 10px"}});
        rule(s, selector + ":hover", {{"background", role(key + ".hover.background")}});
        rule(s, selector + ":pressed", {{"background", role(key + ".active.background")}});
    }
    rule(s, "QToolButton[kitRole=\"kit-flat\"], QToolButton[kitRole=\"path-seg\"]",
         {{"background", "transparent"},
          {"color", role("foreground")},
          {"border", "none"},
          {"border-radius", "4px"},
          {"padding", "0 6px"}});
    // Narrows the padding set by the shared rule just above. Both selectors weigh the same for a
    // path segment, so "0 3px" replaces "0 6px" only because it comes second.
    rule(s, "QToolButton[kitRole=\"path-seg\"]", {{"padding", "0 3px"}});
    rule(s, "QToolButton[kitRole=\"path-seg\"]:hover, QToolButton[kitRole=\"kit-flat\"]:hover",
         {{"background", role("secondary.hover.background")}});
    // Text boxes and lists inside cards show the card through them.
    rule(s, "QAbstractScrollArea[kitRole=\"card-box\"]",
         {{"background", "transparent"}, {"color", role("foreground")}, {"border", "none"}});
    // Qt puts the content of a scroll area into an inner widget named `qt_scrollarea_viewport`.
    // That widget and its direct children can paint a ground of their own, so making the outer
    // area transparent is not enough for the card to show.
    rule(s,
         "QAbstractScrollArea[kitRole=\"card-box\"] > #qt_scrollarea_viewport, "
         "QAbstractScrollArea[kitRole=\"card-box\"] > #qt_scrollarea_viewport > QWidget",
         {{"background", "transparent"}});
    rule(s, "QSplitter[kitRole=\"dock-edges\"]::handle", {{"background", role("sidebar.border")}});
    rule(s, "QWidget#left-dock",
         {{"background", role("sidebar.background")}, {"color", role("sidebar.foreground")}});
    rule(s, "QWidget#status-bar",
         {{"background", role("status_bar.background")},
          {"border-top", "1px solid " + role("status_bar.border")}});
    rule(s, "QLabel#status-message", {{"color", role("muted.foreground")}});
    rule(s, "QLabel[kitRole=\"status-text\"]", {{"color", role("muted.foreground")}});
    rule(s, "QLabel[kitRole=\"status-number\"]", {{"color", role("foreground")}});
    rule(s, "QLineEdit, QTextEdit, QPlainTextEdit",
         {{"selection-background-color", role("selection.background")},
          {"selection-color", role("accent.foreground")}});
    rule(s, "QLineEdit:focus", {{"border", "1px solid " + role("ring")}});
    // For a path field this outweighs the general focus rule above by its later place, which is
    // why the field needs a focus rule of its own.
    rule(s, "QLineEdit[kitRole=\"path-edit\"]",
         {{"background", role("background")},
          {"color", role("foreground")},
          {"border", "1px solid " + role("input.border")},
          {"border-radius", "5px"},
          {"padding", "0 8px"}});
    // Property and `:focus` together weigh more than either alone, so a focused path field takes
    // the `caret` colour and not `ring`.
    rule(s, "QLineEdit[kitRole=\"path-edit\"]:focus", {{"border", "1px solid " + role("caret")}});
    rule(s, "QAbstractItemView",
         {{"selection-background-color", role("list.active.background")},
          {"selection-color", role("foreground")}});
    rule(s, "QTabBar::tab",
         {{"background", role("tab.background")}, {"color", role("tab.foreground")}});
    rule(s, "QTabBar::tab:selected",
         {{"background", role("tab.active.background")}, {"color", role("tab.active.foreground")}});
    rule(s, "QProgressBar::chunk", {{"background", role("progress.bar.background")}});
    // Both bars share one set of rules; only the dimension names change. The vertical bar fixes
    // its width at 10px and the horizontal one its height.
    for (const std::string axis : {"vertical", "horizontal"}) {
        const bool vertical = axis == "vertical";
        // Puts the orientation after the part's name: "handle" becomes
        // "QScrollBar::handle:vertical". Further states such as ":hover" are added behind that.
        const auto part = [&](std::string_view name) { return "QScrollBar::" + std::string(name) + ":" + axis; };
        rule(s, "QScrollBar:" + axis,
             {{"background", "transparent"},
              {vertical ? "width" : "height", "10px"},
              {"margin", "0"},
              {"border", "none"}});
        // A margin of 2px on both sides leaves 6px of the 10px bar for the thumb, and a radius of
        // 3px, half of that, rounds its ends fully. The 24px minimum runs along the bar, so very
        // long content cannot shrink the thumb to a sliver.
        rule(s, part("handle"),
             {{"background", role("scrollbar.thumb.background")},
              {"border-radius", "3px"},
              {vertical ? "min-height" : "min-width", "24px"},
              {"margin", "2px"}});
        rule(s, part("handle") + ":hover", {{"background", role("scrollbar.thumb.hover.background")}});
        // Collapses the arrow buttons at both ends to nothing, so the thumb has the whole length
        // of the bar.
        rule(s, part("add-line") + ", " + part("sub-line"),
             {{"width", "0"}, {"height", "0"}, {"border", "none"}, {"background", "none"}});
        rule(s, part("add-page") + ", " + part("sub-page"), {{"background", "none"}});
    }
    // Uses palette tokens instead of kit roles: this is the very pair that `mend_text_contrast`
    // checks and adjusts.
    rule(s, "QToolTip",
         {{"background", token(T::TooltipBg)}, {"color", token(T::TooltipFg)}, {"border", "none"}});
    // Has to stay last, so that the settings rules win over general ones of equal weight, such as
    // the border of a focused line edit.
    s += settings_style_rules(in);
    return s;
}

}  // namespace tovimar
