#pragma once
// Reading a local folder into pane rows: the name's bytes stay in the row's path, the shown name
// is its valid UTF-8 form, times are 100 ns ticks since 1601, and a symbolic link to a folder is
// a folder row marked as a link (the link's own times, mode and owner). Listing order: folders first when asked, then the names' full Unicode lower case
// compared as UTF-8 bytes; names equal there keep the order the folder gave.

#include <string>
#include <vector>

#include "pane/pane_entry.h"
#include "platform/result.h"

namespace tovimar {

// Every entry, hidden ones included, in name order (the listing order without folders first).
// Entries that cannot be read are left out; a folder that cannot be opened is an error.
Result<std::vector<PaneEntry>> read_local_folder(const std::string& folder);

// From name order to listing order: hidden rows only with `show_hidden`, and folders moved
// before files (keeping their order) with `folders_first`.
void apply_listing_rules(std::vector<PaneEntry>& rows, bool show_hidden, bool folders_first);

// The rows of a local folder in listing order; empty when the folder cannot be opened.
std::vector<PaneEntry> list_directory(const std::string& folder, bool show_hidden,
                                      bool folders_first);

}  // namespace tovimar
