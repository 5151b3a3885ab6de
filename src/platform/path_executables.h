#pragma once
// The program names of the search path, for completing the first word of a command line:
// every regular file with an executable bit in each folder of PATH, names kept as they are.

#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// The sorted, de-duplicated names in the ":"-separated folders of `path_list` (empty entries
// and unreadable folders skipped). Reads the folders; never on the UI thread.
std::vector<std::string> list_path_executables_in(std::string_view path_list);

// The names of $PATH, read once per process (concurrent first calls read once).
const std::vector<std::string>& list_path_executables();

// Reads them on a worker unless that was done; the UI asks `path_executables_if_ready`.
void prewarm_path_executables();
// The list once it has been read; empty until then.
std::vector<std::string> path_executables_if_ready();

}  // namespace tovimar
