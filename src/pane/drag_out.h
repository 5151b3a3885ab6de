#pragma once
// A drag of pane items that leaves the window becomes a drag other programs can take: the move
// that crosses the window's edge with the left button held takes the items once, and the
// outcome is logged. Tovimar never removes the items after the other program reports a move:
// that program moved them.

#include <map>
#include <string>
#include <vector>

#include "pane/pane_selection.h"
#include "platform/result.h"

namespace tovimar {

struct DragOutMove {
    bool left_held = false;
    float x = 0.0f;  // window coordinates
    float y = 0.0f;
    float width = 0.0f;  // the window's content area
    float height = 0.0f;
};

// Only a move outside the content area with the left button held takes the items of a drag that
// has started moving; taking them ends the internal drag and logs the promoted line. None
// otherwise (nothing changes).
std::vector<PaneItemRef> promote_drag_out(PaneSelection& model, const DragOutMove& move);

// MIME type → bytes: the clipboard's file-list formats of a copy; "no drag items" for none.
Result<std::map<std::string, std::string>> drag_out_formats(const std::vector<PaneItemRef>& items);

// The effect number (0 none, 1 copy, 2 move), or why the drag failed, as the "drag" log line.
void log_drag_out_result(const Result<int>& effect);

}  // namespace tovimar
