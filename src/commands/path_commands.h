#pragma once
// Commands that hand paths on: a text form of the cursor item's path to the clipboard, the
// selection staged for a later paste, the paste itself and the output of the file-chooser mode.

#include <string>

#include "commands/state_handlers.h"
#include "ops/notifications.h"

namespace tovimar {

// Form 0 full path, 1 parent folder, 2 file name, 3 file URL, 4 name without extension,
// 5 folder URL; any other number is 0. Empty where the path has no such part.
std::string path_form_text(const std::string& path, int form);
// "full path", "parent dir", "file name", "file URL", "file name (no ext)", "dir URL".
std::string_view path_form_label(int form);

// The cursor item's path in that form onto the clipboard: "copied {label}: {text}".
void copy_path_to_clipboard(WorkspaceState& state, int form, NoteNow now);

// The selection (else the cursor item) staged for a paste: archive entries and remote paths are
// held inside the program; local items also go onto the system clipboard as copy or cut.
void stage_selection(WorkspaceState& state, bool cut, NoteNow now);

// The paste of Ctrl+V, "p" and the palette.
void paste_clipboard(WorkspaceState& state, NoteNow now);

// In chooser mode: the selected paths and the current folder into the files named at start,
// then the program quits; "not in chooser mode" otherwise.
void write_chooser_output(WorkspaceState& state, NoteNow now);

// The guide beside the program ("help.html"), else the online one, in the interface language.
std::string user_guide_url();
// Hands an address to the desktop off the UI thread; only a failure is said ("open failed: …").
void open_web_address(WorkspaceState& state, std::string address);
// The guide through open_web_address.
void open_user_guide(WorkspaceState& state);

// Ctrl+C/X/V, y/x/p, the copy-path keys and F1.
StateHandlerRows path_command_handler_rows();

}  // namespace tovimar
