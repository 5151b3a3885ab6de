/*
 * Holds the tint palette and builds the tab context menu. The target comes from tab_menu_target,
 * and build_tab_menu looks up that tab's id in the shell's pins and tints to decide labels, icons
 * and enabled states. The current tint it stores is the text that tint_swatch_framed compares with
 * each swatch, so palette strings serve both as colours and as identities.
 */
#include "view/model/tab_menu_model.h"

#include "data/translation.h"

namespace tovimar {

// Indexed as [hue][shade]. Framing compares text, so a change in the spelling of an entry, even in
// letter case, stops a stored tint from matching its swatch.
const std::array<std::array<std::string_view, kTintShades>, kTintHues> tab_tint_swatches{{
    {"#1b173c", "#292358", "#383073", "#483b8b", "#5a4fab", "#7e76bc", "#a7a2cd", "#cecee1"},
    {"#171f3c", "#232e58", "#303f73", "#3b4f8b", "#4f63ab", "#7685bc", "#a2abcd", "#ccd8e1"},
    {"#172b3c", "#234058", "#305573", "#3b6a8b", "#4f82ab", "#769cbc", "#a2bacd", "#ccd7e1"},
    {"#17383c", "#235158", "#306b73", "#3b848b", "#4fa0ab", "#76b4bc", "#a2c9cd", "#ccdee1"},
    {"#173c34", "#23584c", "#307365", "#3b8b7d", "#4fab97", "#76bcad", "#a2cdc4", "#cce1dc"},
    {"#173c28", "#235838", "#30734b", "#3b8b62", "#4fab78", "#76bc96", "#a2cdb5", "#cce1d5"},
    {"#173c1b", "#235829", "#307338", "#3b8b4b", "#4fab5a", "#76bc7e", "#a2cda7", "#cce1ce"},
    {"#253c17", "#375823", "#4a7330", "#5d8b3b", "#72ab4f", "#91bc76", "#b3cda2", "#d4e1cc"},
    {"#383c17", "#515823", "#6b7330", "#848b3b", "#a0ab4f", "#b4bc76", "#c8cda2", "#dee1cc"},
    {"#3c3417", "#584c23", "#736530", "#8b7d3b", "#ab974f", "#bcad76", "#cdc4a2", "#e1dccc"},
    {"#3c2817", "#583b23", "#734e30", "#8b623b", "#ab784f", "#bc9676", "#cdb5a2", "#e1d5cc"},
    {"#3c1b17", "#582923", "#733830", "#8b4b3b", "#ab5a4f", "#bc7e76", "#cda7a2", "#e1cecc"},
    {"#3c171f", "#58232e", "#73303f", "#8b3b4f", "#ab4f63", "#bc7685", "#cda2ab", "#e1ccd0"},
    {"#3c172b", "#582340", "#733055", "#8b3b6a", "#ab4f82", "#bc769c", "#cda2ba", "#e1ccd7"},
    {"#34173c", "#4c2358", "#653073", "#7d3b8b", "#974fab", "#ad76bc", "#c4a2cd", "#dccee1"},
    {"#28173c", "#3b2358", "#4b3073", "#623b8b", "#784fab", "#9676bc", "#b5a2cd", "#d5cee1"},
    {"#252b2c", "#374341", "#495a56", "#5c706c", "#708984", "#8fa39f", "#b0bfbc", "#d2dad9"},
    {"#2b2b25", "#454036", "#5b554b", "#726a5a", "#8c826b", "#a59d9d", "#c0baaf", "#ded3d1"},
}};

// The stride of 64 is larger than the 8 shades, so no two swatches share an id: hue 2, shade 3
// gives "tint131".
std::string tint_swatch_id(size_t hue, size_t shade) {
    return "tint" + std::to_string(64 * hue + shade);
}

Color tint_swatch_colour(std::string_view text) {
    return parse_hex_color(text).value_or(color_from_rgb(0x82AAFF));
}

// Without a tint no swatch is framed, not even one equal to the fallback colour.
bool tint_swatch_framed(std::string_view swatch, const std::optional<std::string>& tint) {
    return tint && *tint == swatch;
}

// The optional tells a press on tab 0 from no press at all.
size_t tab_menu_target(std::optional<size_t> right_pressed, size_t active) {
    return right_pressed.value_or(active);
}

TabMenuModel build_tab_menu(const CenterShell& shell, size_t target) {
    TabMenuModel menu;
    menu.target = target;
    // A target past the last tab leaves the menu unpinned and without a tint, but the entries are
    // still built.
    if (target < shell.tabs.size()) {
        // Pins and tints are keyed by tab id, not by position, so they stay with a tab when its
        // index changes.
        const uint64_t id = shell.tabs[target].id;
        menu.pinned = shell.pinned.contains(id);
        if (const auto tint = shell.tints.find(id); tint != shell.tints.end()) {
            menu.current_tint = tint->second;
        }
    }
    const bool pinned = menu.pinned;
    // The vector order is the menu order. A pinned tab cannot be renamed or closed from here,
    // though it can be unpinned, duplicated and tinted. Entries without a fourth value keep the
    // default of enabled, separators included.
    menu.entries = {
        {TabMenuCommand::rename, tr("Rename tab"), "tab-rename", !pinned},
        {TabMenuCommand::toggle_pin, tr(pinned ? "Unpin" : "Pin"),
         pinned ? "tab-unpin" : "tab-pin"},
        {TabMenuCommand::duplicate, tr("Duplicate tab"), "copy"},
        {TabMenuCommand::separator, "", ""},
        {TabMenuCommand::tint, tr("Tint"), ""},
        {TabMenuCommand::separator, "", ""},
        {TabMenuCommand::close, tr("Close tab"), "tab-close", !pinned},
        {TabMenuCommand::close_others, tr("Close other tabs"), "tab-close"},
    };
    return menu;
}

}  // namespace tovimar
