/*
 * Decides by plain table lookup whether a keystroke's action may still run while a dialog is
 * shown, given the names on the key context path. Neither function keeps or changes state.
 */
#include "commands/dialog_keys.h"

#include <algorithm>

namespace tovimar {

bool dialog_on_path(const std::vector<std::string>& context_path) {
    return std::find(context_path.begin(), context_path.end(), dialog_key_context) !=
           context_path.end();
}

bool runs_inside_dialog(Action action, const std::vector<std::string>& context_path) {
    if (action == Action::EscapeOverlay || action == Action::OpenSelected) return true;
    struct OverlayKeys {
        std::string_view context;
        std::vector<Action> actions;
    };
    using enum Action;
    static const OverlayKeys own_keys[] = {
        {quick_look_key_context, {ArrowNextFile, ArrowPrevFile, ToggleQuickLook}},
        {list_picker_key_context, {ArrowNextFile, ArrowPrevFile}},
        {palette_key_context, {ToggleCommandPalette}},
        {spotter_key_context, {ToggleSpotter}},
    };
    // Context and action must match in the same row. With only "Palette" on the path,
    // ToggleCommandPalette passes but ArrowNextFile does not; with "ListPicker" there as well,
    // both pass.
    for (const OverlayKeys& keys : own_keys) {
        const bool shown = std::find(context_path.begin(), context_path.end(), keys.context) !=
                           context_path.end();
        if (shown && std::find(keys.actions.begin(), keys.actions.end(), action) !=
                         keys.actions.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace tovimar
