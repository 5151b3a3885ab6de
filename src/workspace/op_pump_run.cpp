/*
 * Empties each source of work into a local list and handles it on the workspace state, so the
 * active pane is looked up anew at each use instead of being held across steps. Worker events and
 * undo outcomes share one refresh flag, served before the bus is read. Each bus message is turned
 * into an order by handle_bus_event, and act_on carries that order out on the active pane or
 * through the window callbacks.
 */
#include "workspace/op_pump_run.h"

#include <utility>
#include <variant>
#include <vector>

#include "app/dds_drop.h"
#include "commands/command_context.h"
#include "commands/overlay_commands.h"
#include "commands/recycle_bin_commands.h"
#include "data/translation.h"
#include "ops/op_queue.h"
#include "pane/pane_navigation.h"
#include "pane/pane_operations.h"
#include "workspace/bus_orders.h"
#include "workspace/undo_redo.h"

namespace tovimar {

namespace {

void refresh_active(const WorkspaceState& state) {
    if (PanePtr pane = active_pane_entity(state)) refresh_pane(*pane);
}

void navigate_active(const WorkspaceState& state, const std::string& path) {
    if (PanePtr pane = active_pane_entity(state)) navigate_pane_local(*pane, path);
}

void act_on(const BusOrder& order, WorkspaceState& state, const PumpWindow& window, NoteNow now) {
    // An order type with no branch here compiles and does nothing, so a new alternative of
    // BusOrder needs its own branch.
    std::visit(
        [&](const auto& o) {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, bus_orders::Refresh>) {
                refresh_active(state);
            } else if constexpr (std::is_same_v<O, bus_orders::Navigate>) {
                navigate_active(state, o.path);
            } else if constexpr (std::is_same_v<O, bus_orders::Raise>) {
                // The callbacks may be unset, and calling an empty std::function throws, hence the
                // check.
                if (window.raise) window.raise();
                if (!o.path.empty()) navigate_active(state, o.path);
            } else if constexpr (std::is_same_v<O, bus_orders::Yank>) {
                // A missing clipboard becomes an error status, so report_yank is reached either
                // way.
                const Status copied =
                    window.copy_path ? window.copy_path(o.path) : Status(Error{"no clipboard"});
                report_yank(o.path, copied, state.notes, now);
            } else if constexpr (std::is_same_v<O, bus_orders::Quit>) {
                if (window.quit) window.quit();
            }
        },
        order);
}

// The task of a long undo or redo ends with it; its notification is the outcome's own.
void end_undo_task(WorkspaceState& state, const UndoOutcome& outcome, TaskNotify notify,
                   NoteNow now) {
    if (!outcome.tracked_sequence) return;
    // The id is copied out before the erase, which invalidates the iterator. The entry goes even
    // when the task has already left the activity list.
    const auto it = state.tracked_ops.tasks.find(*outcome.tracked_sequence);
    if (it == state.tracked_ops.tasks.end()) return;
    const uint64_t task_id = it->second;
    state.tracked_ops.tasks.erase(it);
    BackgroundTask* task = state.activity.find(task_id);
    if (task == nullptr) return;
    // With 3 steps done of a total of 5 the detail reads "3/5".
    task->detail = std::to_string(outcome.ok) + "/" + std::to_string(task->total);
    if (outcome.cancelled) {
        task->state = TaskState::Cancelled;
        task->status = tr("cancelled");
    } else if (!outcome.errors.empty() && outcome.ok == 0) {
        // Only a run with errors and no success fails the task: 2 done with 1 error still finishes
        // it, as does 0 done with no errors.
        state.activity.fail_task(task_id, tr("failed"), state.notes, {true, false}, now);
    } else {
        state.activity.finish_task(task_id, state.notes, {notify.popover_open, false}, now);
    }
}

}  // namespace

bool run_op_pump(WorkspaceState& state, const BusSources& bus, const PumpWindow& window,
                 NoteNow now) {
    const PumpModels models{state.activity, state.notes, state.undo_stacks, state.tracked_ops};
    const TaskNotify notify{state.activity_open, state.current_settings.toast_on_done};

    (void)ensure_file_op_channel();  // a worker that cannot start leaves nothing to take
    const std::vector<OpEvent> events = take_op_events();
    const PumpEffects effects = handle_op_events(events, models, notify, now);
    bool refresh = effects.refresh_active_pane;
    if (effects.relist_trash) reload_app_trash(state);

    const std::vector<UndoOutcome> outcomes = take_undo_outcomes();
    for (const UndoOutcome& outcome : outcomes) {
        const std::optional<CursorTarget> cursor =
            apply_undo_outcome(outcome, state.undo_stacks, state.notes, state.activity_open, now);
        end_undo_task(state, outcome, notify, now);
        if (cursor) {
            if (PanePtr pane = active_pane_entity(state)) set_cursor_to_path(*pane, cursor->path);
        }
        refresh = true;
    }
    // One refresh serves all events and outcomes of this run, after the cursor was placed; a
    // Refresh order from the bus below does its own.
    if (refresh) refresh_active(state);

    std::vector<DdsEvent> datagrams;
    if (bus.inbox != nullptr) datagrams = bus.inbox->drain();
    std::vector<DdsEvent> dropped;
    if (!bus.drop_dir.empty() && (!bus.drop_changed || bus.drop_changed())) {
        dropped = take_dds_drop_files(bus.drop_dir);
    }
    const std::vector<DdsEvent> messages =
        state.bus_echo.merge(std::move(datagrams), std::move(dropped), now.mono);
    for (const DdsEvent& event : messages) {
        act_on(handle_bus_event(event, models, now), state, window, now);
    }
    // Both reads are taken into locals first: written inside the condition below, || would skip
    // them whenever an earlier list was not empty.
    const bool overlay_reads = take_overlay_reads(state);
    const bool drag_disk = state.pane_selection && state.pane_selection->take_drag_disk_news();
    return !events.empty() || !outcomes.empty() || !messages.empty() || overlay_reads || drag_disk;
}

}  // namespace tovimar
