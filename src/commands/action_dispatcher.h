#pragma once
// The one table from action to handler. The root view and the command modules register their
// handlers here; a matched key reaches its handler through `dispatch`. An action without a handler
// is still matched and logged by the key dispatch, it just does nothing.

#include <array>
#include <functional>

#include "commands/story_action.h"
#include "platform/result.h"

namespace tovimar {

class ActionDispatcher {
public:
    using Handler = std::function<void()>;

    // Replaces the handler of `action`. Actions that reach no listener refuse one.
    Status set_handler(Action action, Handler handler);
    bool has_handler(Action action) const;

    // Runs the handler of `action`; false when it has none.
    bool dispatch(Action action) const;

private:
    std::array<Handler, action_count> handlers_;
};

}  // namespace tovimar
