#pragma once
// What happens to one keystroke: its "key" line, the key map's answer, the handler, and the
// "key.action" line. The UI translates its key event into a `KeyPress` and calls `dispatch_key`.

#include <optional>
#include <string>
#include <vector>

#include "commands/action_dispatcher.h"
#include "commands/key_map.h"
#include "commands/keystroke.h"

namespace tovimar {

struct KeyPress {
    Keystroke keystroke;
    std::optional<std::string> typed;   // the text the key types, if any
    std::vector<std::string> contexts;  // from the window root to the focused widget
    bool password_focus = false;        // what was typed must not reach the log
    bool kept_by_input = false;         // the focused text input edits with this key itself
    bool key_map_window = true;         // false: a window outside the key map keeps its keys
};

// Logs, resolves and dispatches; the matched action, which the caller's event then stops at.
std::optional<Action> dispatch_key(const KeyMap& key_map, const ActionDispatcher& dispatcher,
                                   const KeyPress& press);

}  // namespace tovimar
