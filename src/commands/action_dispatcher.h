#pragma once
// The one table from action to handler. The root view and the command modules register their
// handlers here; a matched key reaches its handler through `dispatch`. An action without a handler
// is still matched and logged by the key dispatch, it just does nothing.

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "commands/story_action.h"
#include "platform/result.h"

namespace tovimar {

class ActionDispatcher {
public:
    using Handler = std::function<void()>;
    // Takes a typed character (the prompts, find and filter typing, an inline rename); true
    // when something took it.
    using TextHandler = std::function<bool(std::string_view typed)>;

    // Replaces the handler of `action`. Actions that reach no listener refuse one.
    Status set_handler(Action action, Handler handler);
    bool has_handler(Action action) const;

    // Runs the handler of `action`; false when it has none.
    bool dispatch(Action action) const;

    // Typed characters are offered here before any binding: what the user types into a prompt
    // or a pane's find or filter goes there, bound to an action or not.
    void set_text_handler(TextHandler handler) { text_handler_ = std::move(handler); }
    bool offer_text(std::string_view typed) const { return text_handler_ && text_handler_(typed); }

private:
    std::array<Handler, action_count> handlers_;
    TextHandler text_handler_;
};

}  // namespace tovimar
