#pragma once
// A workspace on a real temp folder: two panes whose local listings run inline, inside a
// temporary Data folder, with the English texts.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_context.h"
#include "commands/handler_table.h"
#include "ops/op_queue.h"
#include "pane/pane_navigation.h"
#include "pane/pane_rows.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/workspace_state.h"

namespace tovimar::testing {

inline PaneFactory inline_listing_pane_factory(std::shared_ptr<PaneSelection> model) {
    return [model](const std::string& id, std::string_view location, const MidColumnPanel*) {
        auto pane = std::make_shared<MidColumnPanel>(new_mid_column_panel(id, model, {}, {"/"}));
        std::weak_ptr<MidColumnPanel> weak = pane;
        pane->jobs.list_local = [weak](LocalListingRequest request) {
            if (PanePtr live = weak.lock()) apply_local_listing(*live, run_local_listing(request));
        };
        pane->location.current_location = std::string(location);
        return pane;
    };
}

struct CommandFixture {
    TempDataDir data;
    TempDir dir;
    WorkspaceState state;

    CommandFixture() {
        set_language_column(0);
        state.pane_selection = std::make_shared<PaneSelection>();
        state.center_shell = std::make_shared<CenterShell>(
            state.pane_selection, inline_listing_pane_factory(state.pane_selection),
            dir.path() + "/");
        refresh_pane(pane());
    }

    MidColumnPanel& pane() { return *active_pane_entity(state); }
    CenterShell& shell() { return *state.center_shell; }

    // Runs the handler row of `action`, as its key would; false when it has none.
    bool act(Action action) {
        for (const StateHandlerRow& row : workspace_handler_rows()) {
            if (row.action != action) continue;
            row.run(state);
            return true;
        }
        return false;
    }
    std::string status() const { return state.notes.status_message(); }

    // Hands the worker's events to the workspace until every queued operation has ended.
    void pump() {
        while (!state.tracked_ops.tasks.empty()) {
            const std::vector<OpEvent> events = take_op_events();
            if (events.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            handle_op_events(
                events,
                PumpModels{state.activity, state.notes, state.undo_stacks, state.tracked_ops}, {},
                note_now());
        }
    }

    // Re-reads the active pane and puts the cursor on `name` (selection unchanged).
    void point_at(const std::string& name, bool is_dir = false) {
        refresh_pane(pane());
        pane().select.cursor = PaneItemRef{dir / name, is_dir};
    }
};

}  // namespace tovimar::testing
