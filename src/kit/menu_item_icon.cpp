/*
 * Turns a menu item id into its line icon by searching a fixed table from the top, then trying two
 * more ids, then falling back to the generic page. Matching is exact and case-sensitive, except
 * that one leading "sys-" is dropped first: "sys-copy" is looked up as "copy" and gives
 * two_sheets. An unknown or empty id is no error and gives the page.
 */
#include "kit/menu_item_icon.h"

#include <array>
#include <utility>

namespace tovimar {

StrokeIcon menu_item_icon(std::string_view item_id) {
    using enum StrokeIcon;
    // The "sys-" items of the system menu share the drawings of their plain ids.
    if (item_id.starts_with("sys-")) item_id.remove_prefix(4);
    // The size is written out and has to grow with the list: too small does not compile, while too
    // large leaves pairs with an empty id at the end, which an empty item_id would match. The keys
    // are views of string literals, so they stay valid for the whole run.
    static constexpr std::array<std::pair<std::string_view, StrokeIcon>, 51> icons{{
        {"open", open_external},
        {"open-with", four_squares},
        {"cut", scissors},
        {"copy", two_sheets},
        {"paste", clipboard},
        {"delete", trash},
        {"rename", pencil},
        {"compress", download_tray},
        {"extract", download_tray},
        {"new-folder", new_folder},
        {"refresh", refresh},
        {"properties", sliders},
        {"open-system-menu", dots},
        {"edit", pencil},
        {"preview", eye},
        {"open-new-window", open_external},
        {"run-as-admin", run_as_admin},
        {"open-new-tab", plus},
        {"open-in-terminal", terminal},
        {"open-powershell", terminal},
        {"open-file-location", folder},
        {"open-opposite", arrow_right},
        {"pin-quick-access", pin},
        {"pin-start", pin},
        {"paste-shortcut", chain_link},
        {"create-shortcut", chain_link},
        {"copy-as-path", two_sheets},
        {"send-to", arrow_right},
        {"share", open_external},
        {"delete-permanent", cross},
        {"undo", undo},
        {"new-shortcut", chain_link},
        {"new-text", document},
        {"new-zip", download_tray},
        {"view-mode", bullet_list},
        {"sort-by", sort_lines},
        {"group-by", four_squares},
        {"extract-all", download_tray},
        {"set-wallpaper", picture},
        {"print", document},
        {"format-disk", hard_drive},
        {"eject", hard_drive},
        {"manage-disk", disk_usage},
        {"previous-versions", history},
        {"send-to-apps", pin},
        {"layout-add-left", pane_add_left},
        {"layout-add-right", pane_add_right},
        {"layout-add-up", pane_add_up},
        {"layout-add-down", pane_add_down},
        {"layout-close", cross},
        {"layout-equalize", equalize},
    }};
    // The first match wins, so a second row with the same id would have no effect.
    for (const auto& [id, icon] : icons) {
        if (id == item_id) return icon;
    }
    if (item_id == "layout-toggle-left") return panel_left;
    if (item_id == "layout-toggle-right") return panel_right;
    return document;
}

}  // namespace tovimar
