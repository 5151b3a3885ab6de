#pragma once
// The archive, compression and open-with entries of a pane's context menu. Each takes the
// selection, or the clicked item when nothing is selected, and reaches the workspace through the
// pane's weak handle: nothing happens once the workspace is gone.

#include <string>

#include "pane/mid_column_panel.h"

namespace tovimar {

// Each archive among the items into the folder that holds it.
void extract_here(MidColumnPanel& pane, const std::string& clicked);
// Each archive into a new folder beside it, named after the archive ("photos (1)" when
// "photos" is taken; "archive" for a name without a stem).
void extract_to_folder(MidColumnPanel& pane, const std::string& clicked);
// All archives into one folder the user picks ("Extract to...").
void extract_to_prompt(MidColumnPanel& pane, const std::string& clicked);
// The items into the archive path the menu entry carries.
void compress_items(MidColumnPanel& pane, const std::string& clicked, const std::string& archive);
// The folder alone into "{name}.zip" (or the next free name) beside it.
void compress_folder_beside(MidColumnPanel& pane, const std::string& folder);
// The items into "{name}.zip" (or the next free "{name} (n).zip") in a folder the user picks
// ("Compress to...").
void compress_to_prompt(MidColumnPanel& pane, const std::string& clicked, const std::string& name);
// Opens the clicked file with one application of the open-with list; nothing is reported.
void open_with_application(MidColumnPanel& pane, const std::string& handler_id,
                           const std::string& path);

}  // namespace tovimar
