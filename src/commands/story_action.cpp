/*
 * Expands the action list into a constant table whose rows stand in enum order, so an action finds
 * its name and listener flag by index while a name finds its action by a linear scan, which
 * build_action wraps with error messages.
 */
#include "commands/story_action.h"

#include <array>
#include <string>

namespace tovimar {
namespace {

struct ActionRecord {
    std::string_view name;
    bool listener;
};

constexpr std::array<ActionRecord, action_count> records = {{
#define TOVIMAR_ACTION_RECORD(id, name, listener) {name, listener},
    TOVIMAR_ACTIONS(TOVIMAR_ACTION_RECORD)
#undef TOVIMAR_ACTION_RECORD
}};

// The action must be a listed enumerator, because its value is used directly as the row index.
const ActionRecord& record(Action action) { return records[static_cast<size_t>(action)]; }

}  // namespace

std::string_view action_name(Action action) { return record(action).name; }

bool has_listener(Action action) { return record(action).listener; }

bool is_story_action(Action action) { return action_name(action).starts_with("story::"); }

std::optional<Action> find_action(std::string_view name) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].name == name) return static_cast<Action>(i);
    }
    return std::nullopt;
}

Result<Action> build_action(std::string_view name, const Json& /*value*/) {
    const std::optional<Action> action = find_action(name);
    if (!action) return Error{"no action named " + std::string(name)};
    if (*action == Action::AddPanel) {
        return Error{"story::AddPanel cannot be built from JSON"};
    }
    return *action;
}

}  // namespace tovimar
