#pragma once
// Quick look: a floating card over the window that previews the active pane's cursor item and
// follows the cursor. The state lives with the workspace; the card re-resolves its item on
// every draw.

#include <optional>
#include <string>
#include <vector>

#include "pane/mid_column_panel.h"
#include "preview/preview_fetch.h"
#include "preview/preview_limits.h"
#include "view/model/floating_window.h"

namespace tovimar {

inline constexpr FloatGeom kQuickLookStartCard{80, 60, 1013, 720};

struct QuickLookState {
    bool centre = false;  // set on opening; the next draw centres the card and clears it
    FloatingWindowState card = new_floating_window("Quick look", kQuickLookStartCard);
    PreviewFetches extracts;  // "ql-extract" jobs by `archive_extract_key`
    PreviewFetches downloads;  // "remote-preview" jobs by cache folder and remote path
};

// Opening centres the card at its stored size.
void open_quick_look(QuickLookState& look);

// The card rectangle for this draw in a window of the given size: centred (at least 8 px from
// the corner) right after opening, else where the user left it.
FloatGeom place_quick_look_card(QuickLookState& look, float window_width, float window_height);

// The item the card shows for a pane's cursor.
struct QuickLookItem {
    std::string display;               // "" when nothing is selected
    std::optional<std::string> local;  // the file to preview, when there is one
    std::optional<std::string> notice;
    std::string counter;  // "{} / {}", "" when the cursor matches no row
    bool is_folder = false;
};
QuickLookItem quick_look_item(const MidColumnPanel& pane, const QuickLookState& look);

// In an archive pane, starts copying the cursor entry into the temporary cache on the thread
// "ql-extract", in a remote pane downloading the cursor file into the preview cache on the
// thread "remote-preview", unless it is there already, being copied, or failed before.
void start_quick_look_extract(QuickLookState& look, const MidColumnPanel& pane);

// Takes the finished copies; true when the card should be drawn again.
bool poll_quick_look_extracts(QuickLookState& look);

// The card's title: the display text after its last "/" (a "\" is part of a name).
std::string quick_look_title(const std::string& display);

// "{size or folder} · {modified}" in local time with seconds; none when the file cannot be read.
std::optional<std::string> quick_look_subtitle(const std::string& local);

// The first 80 entry names of a folder in enumeration order, folders ending with "/"; nothing
// for a folder that cannot be read.
std::vector<std::string> quick_look_folder_lines(const std::string& folder);

// True when a left press at (x, y) in window coordinates lies on the dimmed layer outside the
// card, which closes quick look.
bool press_closes_quick_look(const FloatGeom& card, float x, float y);

}  // namespace tovimar
