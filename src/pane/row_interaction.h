#pragma once
// What a pointer press on a row or tile decides, from the pane's flags, the modifiers and
// whether the pane was active when the press came. The view carries the decision out.

#include <string>

namespace tovimar {

enum class RowSelect : uint8_t {
    none,
    range_to,       // select_range_to the item
    toggle,         // the item becomes the range anchor and is toggled
    keep_pressed,   // remembered as the pressed item; the release decides
    select_single,  // the item becomes the range anchor and the only selection
};

struct RowPress {
    bool activate_only = false;  // mouse clicks are off: only the pane becomes active
    RowSelect select = RowSelect::none;
    bool open = false;  // open the entry at once (single click opens)
    bool operator==(const RowPress&) const = default;
};

struct RowPressInput {
    bool mouse_click = true;  // the pane's mouse-click flag
    bool was_active = false;
    bool shift = false;
    bool ctrl = false;
    bool item_selected = false;
    bool single_click_opens = false;
};

// Left press. The first press into an inactive pane only selects, never opens.
RowPress decide_row_press(const RowPressInput& input);

// Right press: Ctrl toggles; an unselected item becomes the only selection; a selected item
// keeps the selection.
RowPress decide_row_right_press(bool mouse_click, bool ctrl, bool item_selected);

struct RowDoubleClick {
    std::string log_text;  // the "dbl" log line's text
    bool open = false;
    bool operator==(const RowDoubleClick&) const = default;
};

// "{path} dir={true|false} click={true|false}"; opens only with the mouse-click flag.
RowDoubleClick decide_row_double_click(const std::string& path, bool is_dir, bool mouse_click);

}  // namespace tovimar
