#pragma once
// A byte scan for ZIP entry names in the first part of a file, for summaries only: it needs no
// end-of-central-directory record, so a prefix of a large archive still gives a count.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct ZipEntryScan {
    size_t count = 0;                // entry records found
    std::vector<std::string> names;  // the first 100 non-empty names, UTF-8 with U+FFFD
};

// Central directory records first; only when there are none, local file headers.
ZipEntryScan scan_zip_entry_names(std::string_view bytes);

// Starts with "PK" 03 04, 05 06 or 07 08.
bool starts_with_zip_signature(std::string_view bytes);

}  // namespace tovimar
