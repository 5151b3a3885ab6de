#pragma once
// Closing a tab the user asked to close: while a background task runs (and the setting asks for
// it) a question comes first. The question names the tab by its id, so tabs opened, moved or
// closed meanwhile never make Yes close another one.

#include <cstdint>

#include "ops/notifications.h"
#include "workspace/confirm_answer.h"
#include "workspace/workspace_state.h"

namespace tovimar {

inline constexpr std::string_view kCloseTabBusyKind = "close_tab_busy:";

bool any_task_running(const ActivityList& activity);

// Asks first with `confirm_close_busy` on and a task running, else closes at once (never the last
// tab).
void serve_tab_close_request(WorkspaceState& state, uint64_t tab_id);

// Yes of the question: a tab gone since says "item no longer exists" and closes nothing.
void close_busy_tab_yes(WorkspaceState& state, const ConfirmYes& answer);

}  // namespace tovimar
