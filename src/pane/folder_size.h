#pragma once
// The size of everything below a pane's folder: a walk started on navigation, refresh and render,
// kept while it runs for the same folder, and repeated for that folder at most every 30 s.

#include <chrono>

#include "pane/mid_column_panel.h"

namespace tovimar {

inline constexpr std::chrono::seconds kFolderSizeRepeatDelay{30};

// Starts the walk of a local folder through the pane's `folder_size` job, cancelling the one
// running for another folder; keeps a running or recent walk of the same folder.
void start_folder_size(MidColumnPanel& pane, PaneClock::time_point now);

// Takes a total when it belongs to the pane's current walk; later totals are dropped.
void apply_folder_size_total(MidColumnPanel& pane, const FolderSizeTotal& total,
                             PaneClock::time_point now);

// A walk runs for exactly the folder shown and has found nothing yet: the status line says
// "computing".
bool folder_size_computing(const MidColumnPanel& pane);

// The pane view's rule: a walk is started whenever the shown location is not the one last
// started.
void start_folder_size_for_location(MidColumnPanel& pane);

}  // namespace tovimar
