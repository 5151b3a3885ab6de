/*
 * Pure decisions for presses on a row: nothing is changed here, and the first matching test wins.
 */
#include "pane/row_interaction.h"

namespace tovimar {

RowPress decide_row_press(const RowPressInput& input) {
    if (!input.mouse_click) return {true, RowSelect::none, false};
    // Tested before the modifiers, so a Shift or Ctrl press into an inactive pane still selects
    // just one item.
    if (!input.was_active) return {false, RowSelect::select_single, false};
    // With Shift and Ctrl both held, the range wins.
    if (input.shift) return {false, RowSelect::range_to, false};
    if (input.ctrl) return {false, RowSelect::toggle, false};
    // A press on an item already selected does not open it, even with single_click_opens.
    if (input.item_selected) return {false, RowSelect::keep_pressed, false};
    return {false, RowSelect::select_single, input.single_click_opens};
}

RowPress decide_row_right_press(bool mouse_click, bool ctrl, bool item_selected) {
    if (!mouse_click) return {true, RowSelect::none, false};
    if (ctrl) return {false, RowSelect::toggle, false};
    return {false, item_selected ? RowSelect::none : RowSelect::select_single, false};
}

RowDoubleClick decide_row_double_click(const std::string& path, bool is_dir, bool mouse_click) {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    return {path + " dir=" + flag(is_dir) + " click=" + flag(mouse_click), mouse_click};
}

}  // namespace tovimar
