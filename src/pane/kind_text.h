#pragma once
// The Type column text of a row under the pane's line mode.

#include <string>
#include <string_view>

#include "pane/pane_entry.h"

namespace tovimar {

// "Folder" ("link" for a link to a folder, "broken link" for a dangling one); a file's extension as written ("archive.tar.gz" gives "gz"), "File" without one.
// Line modes showing permissions add the mode string ("-rw-r--r--") and, when they show owners,
// the owner's name; "btime" and "all" add " b:" and the local creation time.
std::string kind_text(const PaneEntry& entry, std::string_view line_mode);

}  // namespace tovimar
