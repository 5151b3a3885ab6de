/*
 * Keeps one handler slot per action, indexed by the action's numeric value, for registration,
 * lookup and dispatch.
 */
#include "commands/action_dispatcher.h"

#include <string>
#include <utility>

namespace tovimar {

Status ActionDispatcher::set_handler(Action action, Handler handler) {
    if (!has_listener(action)) {
        return Error{std::string(action_name(action)) + " has no listener"};
    }
    handlers_[static_cast<size_t>(action)] = std::move(handler);
    return {};
}

bool ActionDispatcher::has_handler(Action action) const {
    return static_cast<bool>(handlers_[static_cast<size_t>(action)]);
}

bool ActionDispatcher::dispatch(Action action) const {
    const Handler& handler = handlers_[static_cast<size_t>(action)];
    // Calling an empty `std::function` would throw `std::bad_function_call`, so the slot is tested
    // first.
    if (!handler) return false;
    handler();
    return true;
}

}  // namespace tovimar
