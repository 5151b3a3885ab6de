/*
 * Builds the candidate rows for a query in two stages. read_spotter_source does the disk work,
 * loading the frecency data and listing a folder and some of its subfolders into a pool.
 * build_spotter_candidates then ranks and filters that source without listing anything, so one
 * source can serve many queries. Frequent folders come first, followed by matching pool rows in
 * pool order.
 */
#include "workspace/spotter_candidates.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/unicode_case.h"
#include "pane/list_directory.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

SpotterCandidate pool_row(const PaneEntry& entry) {
    return {.name = entry.name, .path = entry.path(), .is_dir = entry.is_dir};
}

// Whether `text`, ASCII lower-cased, holds `lower_needle`; without copying the text.
bool holds_folded(std::string_view text, std::string_view lower_needle) {
    // Only the text's character is folded, so a needle holding capitals would never match them.
    const auto folded = [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    };
    return std::search(text.begin(), text.end(), lower_needle.begin(), lower_needle.end(),
                       folded) != text.end();
}

uint32_t whole_score(double score) {
    constexpr double kMax = std::numeric_limits<uint32_t>::max();
    // Written as a negation so that NaN also gives 0. The cap below comes before the cast because
    // converting a double outside the target's range is undefined.
    if (!(score > 0.0)) return 0;
    return static_cast<uint32_t>(std::min(std::floor(score), kMax));
}

}  // namespace

SpotterSource read_spotter_source(const std::string& folder, bool show_hidden,
                                  bool folders_first) {
    SpotterSource source{.frecency = load_frecency(), .pool = {}};
    if (folder.empty()) return source;
    const std::vector<PaneEntry> rows = list_directory(folder, show_hidden, folders_first);
    // The folder's own rows all go in ahead of any subfolder's, which gives them priority when the
    // row limit cuts the matches.
    for (const PaneEntry& row : rows) source.pool.push_back(pool_row(row));
    size_t folders = 0;
    for (const PaneEntry& row : rows) {
        if (!row.is_dir) continue;
        // Compares before counting, so exactly kSpotterSubFolders folders are listed and the next
        // one ends the loop. Plain files do not count.
        if (folders++ == kSpotterSubFolders) break;
        const std::vector<PaneEntry> inner = list_directory(row.path(), show_hidden, folders_first);
        const size_t count = std::min(inner.size(), kSpotterRowsPerSubFolder);
        for (size_t i = 0; i < count; ++i) source.pool.push_back(pool_row(inner[i]));
    }
    return source;
}

std::vector<SpotterCandidate> build_spotter_candidates(const SpotterSource& source,
                                                       std::string_view query, uint64_t now) {
    std::vector<SpotterCandidate> out;
    for (FrecentFolder& folder :
         rank_frecent_folders(source.frecency, query, kSpotterFrecencyRows, now)) {
        std::string name = PathRules::last_component(folder.path);
        if (name.empty()) name = folder.path;
        out.push_back({.name = std::move(name),
                       .path = std::move(folder.path),
                       .is_dir = true,
                       .score = whole_score(folder.score)});
    }
    const std::string wanted = to_lower_ascii(query);
    size_t taken = 0;
    for (const SpotterCandidate& row : source.pool) {
        // The limit counts matches, not rows looked at, so a match late in the pool is still found
        // while there is room.
        if (taken == kSpotterPoolRows) break;
        // An empty query lets each pool row through; otherwise a match in either the name or the
        // path is enough.
        if (!wanted.empty() && !holds_folded(row.name, wanted) && !holds_folded(row.path, wanted)) {
            continue;
        }
        out.push_back(row);
        ++taken;
    }
    // Cuts from the end, so pool rows are dropped before the ranked folders.
    if (out.size() > kSpotterMaxCandidates) out.resize(kSpotterMaxCandidates);
    return out;
}

}  // namespace tovimar
