#pragma once
// Temp names of copies a killed process left behind. A copy or cross-device move is made under
// ".tovimar-copy-<pid>-<n>" beside its target; every folder this process copies into is noted
// once in Data/runtime/copying-<pid>, so the next start can remove what a kill left there.

#include <string>
#include <vector>

namespace tovimar {

// Notes `folder` for this process (once; a failure to note it is silent).
void note_copy_destination(const std::string& folder);

// For each note of a process that no longer runs: removes that process's temp names in the noted
// folders, then the note. Gives the paths removed.
std::vector<std::string> remove_partial_copies_of_ended_processes();

}  // namespace tovimar
