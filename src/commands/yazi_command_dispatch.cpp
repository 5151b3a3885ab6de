#include "commands/yazi_command_dispatch.h"

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "commands/navigation_commands.h"
#include "data/translation.h"
#include "pane/pane_cursor.h"
#include "pane/pane_navigation.h"
#include "pane/pane_select_ops.h"
#include "pane/pane_typing_modes.h"

namespace tovimar {

namespace {

void on_pane(WorkspaceState& state, const std::function<void(MidColumnPanel&)>& fn) {
    if (const PanePtr pane = active_pane_entity(state)) fn(*pane);
}

void say_tr(WorkspaceState& state, std::string_view key) { show_command_status(state, tr(key)); }

void open_filter(WorkspaceState& state) {
    on_pane(state, open_filter_bar);
    say_tr(state, "filter mode: type to filter, Esc clears");
}

}  // namespace

void dispatch_yazi_command(WorkspaceState& state, YaziCommand command) {
    switch (command) {
        case YaziCommand::escape:
            close_overlays(state);
            break;
        case YaziCommand::remove:
            confirm_recycle_selection(state, note_now());
            break;
        case YaziCommand::rename:
            start_inline_rename(state, note_now());
            break;
        case YaziCommand::leave:
            toolbar_up(state);
            break;
        case YaziCommand::refresh:
            toolbar_refresh(state);
            break;
        case YaziCommand::back:
            toolbar_back(state);
            break;
        case YaziCommand::forward:
            toolbar_forward(state);
            break;
        case YaziCommand::arrow_up:
            step_cursor(state, -1);
            break;
        case YaziCommand::arrow_down:
            step_cursor(state, 1);
            break;
        case YaziCommand::select_all:
            on_pane(state, select_all_entries);
            say_tr(state, "selected all");
            break;
        case YaziCommand::filter:
        case YaziCommand::focus_filter:
            open_filter(state);
            break;
        case YaziCommand::cd:
            state.goto_prefix_pending = true;
            say_tr(state, "go to \u2014 h home \u00b7 c config \u00b7 space path");
            break;
        case YaziCommand::visual: {
            bool on = false;
            on_pane(state, [&](MidColumnPanel& pane) {
                toggle_visual_mode(pane);
                on = pane.select.visual_mode;
            });
            say_tr(state, on ? "visual mode on" : "visual mode off");
            break;
        }
        case YaziCommand::toggle:
            on_pane(state, [](MidColumnPanel& pane) {
                if (const std::optional<PaneItemRef> item = pane.select.cursor) {
                    toggle_entry_selection(pane, *item);
                }
            });
            break;
        case YaziCommand::toggle_all_off:
            on_pane(state, [](MidColumnPanel& pane) { clear_selection(pane); });
            break;
        case YaziCommand::find_arrow:
            find_step(state, FindDirection::next);
            break;
        case YaziCommand::find_arrow_previous:
            find_step(state, FindDirection::previous);
            break;
        case YaziCommand::follow:
            follow_link_target(state);
            break;
        default:
            break;
    }
}

}  // namespace tovimar
