#pragma once
// What a shown dialog or overlay lets through of the keyboard. While one is shown, the key router
// puts its "Dialog" context on the key context path: a keystroke whose binding is neither an
// overlay key order (Enter, Esc) nor one of that overlay's own keys resolves to nothing, and typing
// reaches only the go-to layer and the open prompt.

#include <string>
#include <string_view>
#include <vector>

#include "commands/story_action.h"

namespace tovimar {

struct WorkspaceState;

inline constexpr std::string_view dialog_key_context = "Dialog";
// The overlays that answer keys of the key map themselves, by the context they declare.
inline constexpr std::string_view quick_look_key_context = "QuickLook";
inline constexpr std::string_view list_picker_key_context = "ListPicker";
inline constexpr std::string_view palette_key_context = "Palette";
inline constexpr std::string_view spotter_key_context = "Spotter";

bool dialog_on_path(const std::vector<std::string>& context_path);

// Enter and Esc anywhere; quick look's and the list picker's steps, and the toggle that closes
// the palette, the spotter or quick look, in that overlay's context.
bool runs_inside_dialog(Action action, const std::vector<std::string>& context_path);

// True while an overlay or dialog is open over the panes: no key reaches a pane behind it.
bool is_overlay_open(const WorkspaceState& state);

// A typed key offered to the go-to layer and the open prompt alone: what a shown dialog may take.
bool route_dialog_prompt_key(WorkspaceState& state, std::string_view key);

}  // namespace tovimar
