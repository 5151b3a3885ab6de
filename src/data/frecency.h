#pragma once
// Folder frecency (`frecency.json` in Data): each folder a pane enters, with its visit count
// and last visit, ranked for the jump commands. Every file failure is silent; a file that is no list
// is kept aside (`.unreadable-<stamp>`) before it is first overwritten.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/clock.h"

namespace tovimar {

struct FrecencyEntry {
    std::string path;  // a path key: trailing "/" trimmed, case kept
    uint64_t visits = 0;
    uint64_t last_unix = 0;  // seconds since 1970 UTC of the last visit
    bool operator==(const FrecencyEntry&) const = default;
};

struct FrecentFolder {
    std::string path;
    double score = 0;
    uint64_t visits = 0;
    uint64_t last_unix = 0;
};

// The file holds at most this many folders, newest visit first.
inline constexpr size_t kMaxFrecencyEntries = 200;

// One entry per path, in file order; empty when the file is missing or broken. Tolerant:
// elements without a text `path` are skipped, `visits` defaults to 1 and `last_unix` to 0, and
// a later element with the same path replaces an earlier one; over-long paths are skipped.
std::vector<FrecencyEntry> load_frecency();

// Counts a visit of an existing folder and rewrites the file.
void record_folder_visit(std::string_view folder, uint64_t now = unix_time_now());

// At most `max_count` folders whose ASCII-lower-cased path holds the trimmed, lower-cased
// needle (all for an empty needle), best score first: 5 / (age in days + 1) + 2 × √visits.
std::vector<FrecentFolder> query_frecent_folders(std::string_view needle, size_t max_count,
                                                 uint64_t now = unix_time_now());
// The same ranking over entries already read.
std::vector<FrecentFolder> rank_frecent_folders(std::vector<FrecencyEntry> entries,
                                                std::string_view needle, size_t max_count,
                                                uint64_t now);

}  // namespace tovimar
