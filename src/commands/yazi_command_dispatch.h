#pragma once
// The Yazi-style commands: one number per command word of Yazi's key maps, run against the
// workspace and its active pane.

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/state_handlers.h"
#include "workspace/workspace_state.h"

namespace tovimar {

enum class YaziCommand : uint8_t {
    shell = 0,
    shell_block = 1,
    escape = 2,
    close = 3,
    leave = 4,
    enter = 5,
    open = 6,
    open_interactive = 7,
    yank = 8,
    yank_cut = 9,
    paste = 10,
    remove = 11,
    rename = 12,
    refresh = 13,
    back = 14,
    forward = 15,
    arrow_up = 16,
    arrow_down = 17,
    tab_create = 18,
    select_all = 19,
    hidden_toggle = 20,
    filter = 21,
    search = 22,
    cd = 23,
    sort = 24,
    visual = 25,
    toggle = 26,
    focus_filter = 27,
    unyank = 28,
    toggle_all = 29,
    toggle_all_off = 30,
    find_arrow = 31,
    find_arrow_previous = 32,
    follow = 33,
    sort_reverse = 34,
};

// Runs the command on the workspace and its active pane; the commands whose work other modules
// do not offer yet do nothing.
void dispatch_yazi_command(WorkspaceState& state, YaziCommand command);

// The view settings changed: yazi.toml is rewritten (a failed write leaves the new value in
// effect for this run) and the panes follow.
void store_view_settings(WorkspaceState& state);

// The sort cycle: alphabetical, natural, size, mtime, btime, extension, random and round again;
// "modified", "created"/"birth" and "ext"/"type"/"kind" are read as their cycle names, anything
// else restarts at "alphabetical".
std::string next_sort_key(std::string_view sort_by);

// "d", "r", "s" and ".".
StateHandlerRows yazi_letter_handler_rows();

}  // namespace tovimar
