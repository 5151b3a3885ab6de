/*
 * Hands a drag inside the window over to the system in steps: the items are taken from the
 * selection, turned into clipboard formats, and the result is logged.
 */
#include "pane/drag_out.h"

#include "data/app_log.h"
#include "platform/clipboard.h"

namespace tovimar {

std::vector<PaneItemRef> promote_drag_out(PaneSelection& model, const DragOutMove& move) {
    // The right and bottom edges count as outside: at a width of 800, x = 799.5 is inside and x =
    // 800 is not.
    const bool inside = move.x >= 0.0f && move.y >= 0.0f && move.x < move.width &&
                        move.y < move.height;
    if (!move.left_held || inside) return {};
    // Asked only after the edge test, because taking the items ends the internal drag.
    std::vector<PaneItemRef> items = model.take_drag_out_items();
    if (!items.empty()) {
        log_line("drag", "promoted " + std::to_string(items.size()) + " item(s) to native drag");
    }
    return items;
}

Result<std::map<std::string, std::string>> drag_out_formats(const std::vector<PaneItemRef>& items) {
    std::vector<std::string> paths;
    for (const PaneItemRef& item : items) paths.push_back(item.path);
    if (paths.empty()) return Error{"no drag items"};
    return clipboard_file_formats(paths, false);
}

void log_drag_out_result(const Result<int>& effect) {
    if (effect) {
        log_line("drag", "external drop effect=" + std::to_string(*effect));
    } else {
        log_line("drag", "external drag failed: " + effect.error().message);
    }
}

}  // namespace tovimar
