#pragma once
// Editing the path bar: the edit opens on the pane's location, every change of the text asks for
// completions (answered off the UI thread; only the latest answer counts), Enter opens what the
// text names or says why not, and the edit ends on Escape, on a press elsewhere or when the input
// loses the focus outside a submit.

#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

void begin_path_edit(MidColumnPanel& pane);
void cancel_path_edit(MidColumnPanel& pane);

// The input's text changed by the user.
void path_edit_text_changed(MidColumnPanel& pane, std::string text);

// Ends the edit unless a submit is running.
void path_edit_focus_lost(MidColumnPanel& pane);

// Opens the input's text: "trash:", "sftp://" and "ssh://" go to the workspace; an existing file
// or folder opens in the pane; anything else posts "invalid path: …" and keeps the edit.
void submit_path_bar(MidColumnPanel& pane);

// A press on a completion row: the edit ends and the pane opens the row's path.
void open_path_completion(MidColumnPanel& pane, const std::string& path);

// False when the answer is late (an older request, or the edit ended) and was dropped.
bool apply_path_completions(MidColumnPanel& pane, PathCompletionAnswer answer);

// The home folder, and the pane's folder when it shows a local one.
TypedLocationBase typed_location_base(const MidColumnPanel& pane);

}  // namespace tovimar
