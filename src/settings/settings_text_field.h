#pragma once
// The one rule of every settings control that takes typed text (a size, a hex colour, a folder):
// the text is checked before anything is stored. A text that does not pass stores and saves
// nothing and leaves its message under the control until a good text comes; a good one is
// stored and goes through the common save-and-apply tail.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "settings/settings_save.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// The message shown under the control `control`; none when its last text passed.
inline const std::string* settings_field_error(const WorkspaceState& state,
                                               std::string_view control) {
    const auto found = state.settings_field_errors.find(control);
    return found == state.settings_field_errors.end() ? nullptr : &found->second;
}

// `parsed` is the control's text already checked; `store(settings, value)` writes a good value.
template <typename T, typename Store>
bool commit_settings_text(WorkspaceState& state, std::string_view control, const Result<T>& parsed,
                          Store&& store) {
    if (!parsed) {
        state.settings_field_errors.insert_or_assign(std::string(control), parsed.error().message);
        return false;
    }
    if (const auto found = state.settings_field_errors.find(control);
        found != state.settings_field_errors.end()) {
        state.settings_field_errors.erase(found);
    }
    store(state.current_settings, *parsed);
    save_settings_and_apply(state);
    return true;
}

}  // namespace tovimar
