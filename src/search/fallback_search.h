#pragma once
// The name search that answers while the index cannot: fd when it can be found and started, else
// a bounded walk of our own. Both stop at 200 hits and stream what they found so far in batches.

#include <memory>
#include <string>
#include <vector>

#include "data/channel.h"

namespace tovimar {

struct FallbackHit {
    std::string name;  // the last component (lossy text); for an fd line without one, the line
    std::string path;
    bool is_dir = false;  // a link to a folder is not a folder
    bool operator==(const FallbackHit&) const = default;
};

struct FallbackBatch {
    std::vector<FallbackHit> hits;  // every hit so far, in order
    std::string source;             // "fd" or "walker"
    bool final = false;
};

inline constexpr size_t kFallbackHitLimit = 200;
inline constexpr int kWalkDeepestListed = 12;
inline constexpr size_t kWalkEntriesPerRoot = 5000;

// The body of the thread "index-search-fallback". A blank needle or no roots sends nothing; so
// does fd when no root is an existing folder. fd runs as
// `fd --color=never --hidden --no-ignore --one-file-system --fixed-strings --ignore-case
//  --max-depth 12 --max-results 200 -- <needle> <roots…>`; without fd (or when it cannot start)
// the walk runs. The channel is closed at the end; sends to a dropped receiver are lost.
void run_fallback_name_search(std::string needle, std::vector<std::string> roots,
                              std::shared_ptr<Channel<FallbackBatch>> out);

// The walk alone: depth-first, links never followed, never onto another file system; per root at
// most 4,999 entries examined (folders to depth 12 listed) and 200 hits, sorted by their
// ASCII-lowered path; 200 hits in all. One batch per root, then the final one.
void run_walk_name_search(std::string_view needle, const std::vector<std::string>& roots,
                          Channel<FallbackBatch>& out);

// The fd route alone over the existing roots; false when fd could not be started (nothing sent).
bool run_fd_name_search(const std::string& fd, std::string_view needle,
                        const std::vector<std::string>& roots, Channel<FallbackBatch>& out);

}  // namespace tovimar
