#pragma once
// A left press on a row, the click it becomes when released within 4 px, or the drag it becomes
// past 4 px, with the drop before, after or into another row of the same tree.

#include <optional>
#include <string>
#include <vector>

#include "left_dock/left_dock_model.h"

namespace tovimar {

inline constexpr float kDockDragStart = 4.0f;

// Where a row sits: the group whose list holds it (none: the top level), its index there and
// its row number in drawing order.
struct DockRowPlace {
    std::string id;
    std::optional<std::string> parent;
    size_t index = 0;
    size_t row = 0;
    bool is_group = false;
};

// A left press; `click_count` above 1 only clears the state. Ignored on the node being renamed.
void press_dock_row(LeftDockModel& dock, const std::string& id, DockPoint at,
                    DockPressAction action, int click_count = 1);
void dock_pointer_moved(LeftDockModel& dock, DockPoint at);
void set_dock_drop_target(LeftDockModel& dock, DockDropTarget target);

// The pointer's height within row `row`, 0 to 1; 0.5 when the list reported no such row.
float row_drop_fraction(const std::vector<DockRowBounds>& bounds, size_t row, float y);

// The drop target over a row at `fraction` of its height (none over the dragged group itself).
std::optional<DockDropTarget> row_drop_target(const LeftDockModel& dock, const DockRowPlace& place,
                                              float fraction);
// Over the blank part below the rows: the end of the top level.
DockDropTarget end_of_list_target(const LeftDockModel& dock);

// The click's action to launch, if the release was a click on a shortcut.
std::optional<DockPressAction> release_dock_pointer(LeftDockModel& dock);
void clear_dock_drag(LeftDockModel& dock);
std::optional<DockDragGhost> left_dock_drag_ghost(const LeftDockModel& dock);

}  // namespace tovimar
