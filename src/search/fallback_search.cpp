/*
 * Answers a name search by streaming growing lists of hits into a channel. The entry point trims
 * the needle, tries fd over the roots that are folders, and turns to the built-in walk when fd is
 * missing or does not start. Each batch carries all hits so far, so a receiver can replace its
 * list instead of appending. A route that runs ends with one batch marked final, and the channel
 * is closed after that.
 */
#include "search/fallback_search.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/dir_entries.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/unique_fd.h"
#include "search/search_tools.h"

namespace tovimar {
namespace {

constexpr size_t kFdReadBytes = 8 * 1024;
constexpr size_t kFdBatchStep = 16;

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses lstat so that a link to a folder does not count as one; is_folder uses stat, so a root may
// be such a link.
bool is_folder_itself(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// fd ends a folder's line with "/"; the hit names the folder without it.
std::string without_trailing_slash(std::string_view line) {
    while (line.size() > 1 && line.back() == '/') line.remove_suffix(1);
    return std::string(line);
}

FallbackHit hit_of_line(std::string_view line) {
    FallbackHit hit;
    hit.path = without_trailing_slash(line);
    const std::string last = PathRules::last_component(hit.path);
    // A line of just "/" may leave no last component, so the whole path then serves as the name.
    hit.name = to_valid_utf8(last.empty() ? hit.path : last);
    hit.is_dir = is_folder_itself(hit.path);
    return hit;
}

// A folder still to be listed. It owns its open descriptor, so dropping the stack early also
// closes the folders never reached.
struct WalkFolder {
    UniqueFd fd;
    std::string path;
    int depth = 0;
};

// One root's hits in walk order; stops at the entry or hit limit.
std::vector<FallbackHit> walk_root(const std::string& root, std::string_view needle) {
    std::vector<FallbackHit> hits;
    const int root_fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_fd < 0) return hits;
    struct stat root_st {};
    ::fstat(root_fd, &root_st);
    std::vector<WalkFolder> stack;
    // The root has depth 0 and is opened without O_NOFOLLOW, so a root that is itself a link is
    // walked.
    stack.push_back({UniqueFd(root_fd), root, 0});
    size_t entries = 0;
    bool stop = false;
    while (!stack.empty() && !stop) {
        // Moved out before listing, because the callback pushes onto the same stack and could
        // reallocate it.
        WalkFolder folder = std::move(stack.back());
        stack.pop_back();
        if (entries >= kWalkEntriesPerRoot || hits.size() >= kFallbackHitLimit) break;
        read_dir_entries(folder.fd.get(), [&](const char* name, unsigned char type) {
            // Counting comes before the test, so the entry that reaches the limit is not examined.
            // The flag is needed to end the outer loop as well as this listing.
            if (++entries >= kWalkEntriesPerRoot || hits.size() >= kFallbackHitLimit) {
                stop = true;
                return false;
            }
            bool dir = type == DT_DIR;
            // Some file systems do not report an entry type, so only those entries cost an extra
            // stat.
            if (type == DT_UNKNOWN) {
                DirEntryStat st;
                dir = stat_dir_entry(folder.fd.get(), name, st) && S_ISDIR(st.mode);
            }
            const std::string path = PathRules::join(folder.path, name);
            const std::string text = to_valid_utf8(name);
            // Only the name is lowered here; the needle must arrive already lowered or capitals in
            // it would never match.
            if (to_lower_ascii(text).find(needle) != std::string::npos) {
                hits.push_back({text, path, dir});
            }
            // A folder at depth 11 still pushes its subfolders as depth 12; those are listed, but
            // nothing below them is opened.
            if (dir && folder.depth < kWalkDeepestListed) {
                const int sub = ::openat(folder.fd.get(), name,
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                struct stat sub_st {};
                // A differing device number means another file system is mounted there, so the
                // descriptor is closed and the folder skipped.
                if (sub >= 0 && ::fstat(sub, &sub_st) == 0 && sub_st.st_dev == root_st.st_dev) {
                    stack.push_back({UniqueFd(sub), path, folder.depth + 1});
                } else if (sub >= 0) {
                    ::close(sub);
                }
            }
            return true;
        });
    }
    return hits;
}

}  // namespace

void run_walk_name_search(std::string_view needle, const std::vector<std::string>& roots,
                          Channel<FallbackBatch>& out) {
    const std::string lowered = to_lower_ascii(trim_white_space(needle));
    std::vector<FallbackHit> total;
    for (const std::string& root : roots) {
        if (total.size() >= kFallbackHitLimit) break;
        std::vector<FallbackHit> hits = walk_root(root, lowered);
        // Sorting happens per root, so roots keep their given order. Paths differing only in ASCII
        // case compare equal and stay in walk order.
        std::stable_sort(hits.begin(), hits.end(), [](const FallbackHit& a, const FallbackHit& b) {
            return to_lower_ascii(a.path) < to_lower_ascii(b.path);
        });
        for (FallbackHit& hit : hits) {
            // The cut comes after sorting: with 150 hits held and 100 new ones, the first 50 by
            // path are kept.
            if (total.size() >= kFallbackHitLimit) break;
            total.push_back(std::move(hit));
        }
        out.send({total, "walker", false});
    }
    out.send({std::move(total), "walker", true});
}

bool run_fd_name_search(const std::string& fd, std::string_view needle,
                        const std::vector<std::string>& roots, Channel<FallbackBatch>& out) {
    // The "--" ends the options, so a needle starting with a dash is still read as the pattern.
    ProcessSpec spec{.argv = {fd, "--color=never", "--hidden", "--no-ignore", "--one-file-system",
                              "--fixed-strings", "--ignore-case", "--max-depth",
                              std::to_string(kWalkDeepestListed), "--max-results",
                              std::to_string(kFallbackHitLimit), "--", std::string(needle)}};
    spec.argv.insert(spec.argv.end(), roots.begin(), roots.end());
    Result<std::unique_ptr<ProcessLines>> child = ProcessLines::start(spec, kFdReadBytes);
    // Nothing has been sent yet, so the caller can start the walk without mixing two sources.
    if (!child) return false;
    ProcessLines& lines = **child;
    std::vector<FallbackHit> hits;
    size_t sent = 0;
    while (std::optional<std::string> line = lines.next_line()) {
        if (!is_valid_utf8(*line)) break;
        const std::string_view text = trim_white_space(*line);
        if (text.empty()) continue;
        hits.push_back(hit_of_line(text));
        if (hits.size() >= kFallbackHitLimit) break;
        // The first hit goes out at once, later ones in steps of 16: batches are sent at 1, 17, 33
        // hits and so on. The final batch carries any remainder.
        if (hits.size() == 1 || hits.size() - sent >= kFdBatchStep) {
            out.send({hits, "fd", false});
            sent = hits.size();
        }
    }
    lines.finish();
    out.send({std::move(hits), "fd", true});
    return true;
}

void run_fallback_name_search(std::string needle, std::vector<std::string> roots,
                              std::shared_ptr<Channel<FallbackBatch>> out) {
    const std::string trimmed(trim_white_space(needle));
    if (!trimmed.empty() && !roots.empty()) {
        const std::optional<std::string> fd = find_fd();
        std::vector<std::string> existing;
        for (const std::string& root : roots) {
            if (is_folder(root)) existing.push_back(root);
        }
        // With fd present but no existing root, neither route runs and the channel just closes
        // without a batch.
        if (!fd || (!existing.empty() && !run_fd_name_search(*fd, trimmed, existing, *out))) {
            run_walk_name_search(trimmed, roots, *out);
        }
    }
    out->close();
}

}  // namespace tovimar
