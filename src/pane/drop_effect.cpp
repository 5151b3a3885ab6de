/*
 * The order of the tests is the rule: Ctrl first, and Shift counts only for folder rows.
 */
#include "pane/drop_effect.h"

namespace tovimar {

bool drop_copies(DropInto into, bool pane_drops_copy, DropKeys keys, bool same_filesystem) {
    if (keys.ctrl) return true;
    if (into == DropInto::pane) return pane_drops_copy;
    if (keys.shift) return false;
    return !same_filesystem;
}

}  // namespace tovimar
