#pragma once
// Opening files through the opener rules of yazi.toml: "o" opens the cursor item with the first
// matching rule (its line through /bin/sh, detached) or the system default; the "Open with"
// picker offers every matching rule and the default; the opener-rule prompt adds a rule from
// one typed line; Ctrl+Shift+R reloads the configuration. Programs start on workers and the
// configuration is read on one; the outcomes reach the status line.

#include <string>

#include "commands/state_handlers.h"
#include "platform/xdg_apps.h"
#include "workspace/workspace_state.h"

namespace tovimar {

// "open failed: {e}", translated.
std::string open_failed_status(const std::string& reason);

// Opens the file with the first opener rule that serves it, else with the desktop's default
// application, started on a worker: "opened..." once it started, else why it could not ("broken
// link: {}" for a link that leads nowhere).
void open_file_with_openers(WorkspaceState& state, const std::string& path);
// The same for the cursor item.
void open_with_default_opener(WorkspaceState& state);

// The "Open with" picker for the cursor item.
void open_opener_picker(WorkspaceState& state);
// The same for any file: the entry point of "Choose another app..." elsewhere.
void open_opener_picker_for(WorkspaceState& state, const std::string& path);

// The application picker for a file or folder: a row per application entry.
void open_application_picker(WorkspaceState& state, const std::string& path,
                             const std::vector<DesktopEntry>& entries);

// The rows the picker's filter keeps, as indices into its labels.
std::vector<size_t> picker_filtered_indices(const WorkspaceState& state);
// Closes the picker and acts on its highlighted row: a jump, a rule, or the system default.
void confirm_picker(WorkspaceState& state);
// The arrows while a picker is shown.
void step_picker_selection(WorkspaceState& state, bool next);

void open_opener_rules_prompt(WorkspaceState& state);
// Adds the typed rule (the prompt stays open).
void add_opener_rule(WorkspaceState& state);

void reload_yazi_config(WorkspaceState& state);
// The reloaded configuration, once read; true when it arrived.
bool take_yazi_reload(WorkspaceState& state);

// "o" and Ctrl+Shift+R.
StateHandlerRows opener_handler_rows();

}  // namespace tovimar
