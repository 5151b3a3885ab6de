#pragma once
// The spotter's rows: the best frecency folders, then rows of the active pane's folder and of
// its first sub-folders. The folders are read once on a worker when the spotter opens; each
// keystroke then filters what was read, in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/frecency.h"

namespace tovimar {

struct SpotterCandidate {
    std::string name;
    std::string path;
    bool is_dir = false;
    std::optional<uint32_t> score;  // frecency rows only
    bool operator==(const SpotterCandidate&) const = default;
};

// What the worker read when the spotter opened.
struct SpotterSource {
    std::vector<FrecencyEntry> frecency;
    std::vector<SpotterCandidate> pool;  // the folder's rows, then the sub-folders' rows
};

inline constexpr size_t kSpotterFrecencyRows = 24;
inline constexpr size_t kSpotterSubFolders = 40;
inline constexpr size_t kSpotterRowsPerSubFolder = 30;
inline constexpr size_t kSpotterPoolRows = 80;
inline constexpr size_t kSpotterMaxCandidates = 100;

// Reads the frecency file, the folder's rows and the first 30 rows of each of its first 40
// sub-folders (in listing order, with the pane's hidden-item and folders-first flags). An empty
// folder reads only the frecency file. Runs on a worker.
SpotterSource read_spotter_source(const std::string& folder, bool show_hidden,
                                  bool folders_first);

// The frecency folders matching the query (at most 24, best first), then the first 80 pool rows
// whose ASCII-lower-cased name or path holds the ASCII-lower-cased query; at most 100.
std::vector<SpotterCandidate> build_spotter_candidates(const SpotterSource& source,
                                                       std::string_view query, uint64_t now);

}  // namespace tovimar
