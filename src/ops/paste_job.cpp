/*
 * Pastes items by copy or move in two stages: a plan settles the name clashes before anything is
 * changed, then its pairs are carried out one by one. A pair is placed directly, beside the
 * existing item under a fresh name, or in its stead through a temp name and a swap.
 * spawn_paste_worker runs both stages on its own thread and sends the measured size, then
 * progress, then the outcome. A failed item is noted and the rest go on, while a cancel ends the
 * run and leaves finished items in place.
 */
#include "ops/paste_job.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "ops/archive_jobs.h"
#include "ops/shell_copy_move.h"
#include "ops/unique_copy_path.h"
#include "platform/dir_entries.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/rename_no_replace.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

constexpr uint64_t kTaskBytes = 4ull * 1024 * 1024;
constexpr uint64_t kTaskEntries = 40;

// Tests before adding, since the sum itself would wrap: 10 added to UINT64_MAX - 5 gives
// UINT64_MAX.
uint64_t add_saturating(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

// Counts the entries of an open folder and adds up its files, descending while under the cap.
void walk_folder(int dir_fd, uint64_t cap, PasteSize& size) {
    (void)read_dir_entries(dir_fd, [&](const char* name, unsigned char) {
        // One past the cap is enough to show that it was passed: at a cap of 40 the count stops at
        // 41 and later entries add nothing.
        if (size.entries > cap) return false;
        DirEntryStat st;
        if (!stat_dir_entry(dir_fd, name, st)) return true;
        size.entries += 1;
        if (S_ISREG(st.mode)) size.bytes = add_saturating(size.bytes, st.size);
        if (S_ISDIR(st.mode) && size.entries <= cap) {
            // Opened relative to its parent and without following links, so a folder swapped for a
            // link after the stat is not entered. One descriptor stays open per level of depth.
            const int child = ::openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0) {
                walk_folder(child, cap, size);
                ::close(child);
            }
        }
        return true;
    });
}

void walk(const std::string& path, uint64_t cap, PasteSize& size) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return;
    // lstat sees a link itself, so a link counts as one entry, adds no bytes and is not entered.
    // The source is counted even when the cap is already passed.
    size.entries += 1;
    if (S_ISREG(st.st_mode)) size.bytes = add_saturating(size.bytes, uint64_t(st.st_size));
    if (!S_ISDIR(st.st_mode) || size.entries > cap) return;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    walk_folder(fd, cap, size);
    ::close(fd);
}

std::optional<timespec> modified_time(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_mtim;
}

bool later(const timespec& a, const timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// A folder gives the size of its own entry, not of what it holds; an item that cannot be read
// counts as 1.
uint64_t metadata_size(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 1;
    return uint64_t(st.st_size);
}

// Puts the item back where it came from after a move whose swap failed; a copy is just removed.
void undo_placed(const std::string& placed, const std::string& source, bool move) {
    if (move && move_path_no_replace(placed, source).ok()) return;
    // A move that cannot go back leaves the item under `placed`, because that may be its only
    // copy.
    if (!move) (void)remove_path_no_follow(placed);
}

// The new item is made whole under a temp name beside the target, then takes the target's name
// in one swap (else: the old item renamed aside, the new one renamed in); only then is the old
// item removed.
CopyResult replace_item(const std::string& source, const std::string& target, bool move,
                        const CopyControl& control) {
    // Removing the old item would take the source with it: pasting /x/n/n into /x has the target
    // /x/n, which holds the source.
    if (PathRules::is_within(source, target)) {
        return Error{"cannot replace a folder that holds the pasted item", EINVAL};
    }
    const std::string temp = sibling_temp_path(target);
    CopyResult placed = place_item(source, temp, move, control);
    // Covers failure and cancel alike; the target has not been touched yet.
    if (!placed.ok()) return placed;
    // After a successful exchange the temp name holds the old item, so that is the path to remove.
    std::string old = temp;
    if (!exchange_paths(temp, target)) {
        old = sibling_temp_path(target);
        // A target that has vanished meanwhile needs no moving aside, so the failure counts only
        // while something still stands there.
        if (Status aside = rename_no_replace(target, old); !aside && path_exists_no_follow(target)) {
            undo_placed(temp, source, move);
            return aside.error();
        }
        if (Status in = rename_no_replace(temp, target); !in) {
            (void)rename_no_replace(old, target);
            undo_placed(temp, source, move);
            return in.error();
        }
    }
    // Nothing is here when the target vanished before it could be moved aside.
    if (path_exists_no_follow(old)) {
        if (Status removed = remove_path_no_follow(old); !removed) return removed.error();
    }
    return {};
}

// A fresh " - Copy" name, taken again when a rival took it between choosing and creating;
// `target` is the name it got.
CopyResult place_beside(const std::string& source, const std::string& destination, bool move,
                        const CopyControl& control, std::string& target) {
    CopyResult placed;
    for (int attempt = 0; attempt < 3; ++attempt) {
        target = unique_copy_path(destination, paste_item_name(source));
        placed = place_item(source, target, move, control);
        // Only a taken name is worth another try, with a newly chosen one. Success, cancel and
        // other errors return at once, and a third EEXIST is returned as it is.
        if (!placed.failed() || placed.error().code != EEXIST) return placed;
    }
    return placed;
}

}  // namespace

PasteSize sum_folder_size_capped(const std::vector<std::string>& sources, uint64_t cap) {
    PasteSize size;
    // All sources add to the same total, so the cap holds for them together.
    for (const std::string& source : sources) walk(source, cap, size);
    return size;
}

bool paste_needs_task(const PasteSize& size) {
    // Both limits are exclusive: exactly 4 MiB in 40 entries needs no task. A capped count still
    // answers rightly if its cap was at least 40, since it then stopped at 41 or more.
    return size.bytes > kTaskBytes || size.entries > kTaskEntries;
}

std::vector<std::string> paste_conflicts(const std::vector<std::string>& sources,
                                         const std::string& destination) {
    std::vector<std::string> names;
    for (const std::string& source : sources) {
        const std::string name = paste_item_name(source);
        // Links are not followed, so a dangling link at the target is a conflict too.
        if (path_exists_no_follow(PathRules::join(destination, name))) names.push_back(name);
    }
    return names;
}

PastePlan plan_paste_pairs(const std::vector<std::string>& sources, const std::string& destination,
                           bool move, PasteConflictChoice choice) {
    PastePlan plan;
    for (const std::string& source : sources) {
        const std::string target = PathRules::join(destination, paste_item_name(source));
        // The size is read now because a move will have taken the source away by the time it is
        // added up.
        PastePair pair{source, target, metadata_size(source), PastePlacing::free};
        if (!path_exists_no_follow(target)) {
            plan.pairs.push_back(std::move(pair));
            continue;
        }
        bool replace = choice == PasteConflictChoice::Replace;
        if (choice == PasteConflictChoice::ReplaceIfNewer) {
            const std::optional<timespec> incoming = modified_time(source);
            const std::optional<timespec> existing = modified_time(target);
            // Equal times, or a time that cannot be read, do not count as newer, and the item is
            // skipped.
            replace = incoming && existing && later(*incoming, *existing);
        }
        // An item pasted into its own folder has nothing to replace. Copying /a/x into /a with
        // Replace gives a copy beside it, while moving it there is skipped.
        const bool itself = PathRules::key(source) == PathRules::key(target);
        if (choice == PasteConflictChoice::Skip || (itself && move) ||
            (!itself && choice != PasteConflictChoice::KeepBoth && !replace)) {
            plan.skipped += 1;
            continue;
        }
        pair.placing = replace && !itself ? PastePlacing::replace : PastePlacing::beside;
        plan.pairs.push_back(std::move(pair));
    }
    return plan;
}

PasteOutcome run_paste_pairs(const PastePlan& plan, bool move, const CopyControl& control) {
    PasteOutcome outcome;
    outcome.skipped = plan.skipped;
    outcome.pairs = plan.pairs.size();
    std::vector<std::string> failures;
    for (const PastePair& pair : plan.pairs) {
        if (control.cancel && control.cancel->load()) {
            outcome.cancelled = true;
            break;
        }
        CopyResult placed;
        // place_beside changes this to the name it really used, which is what `moved` must record.
        std::string target = pair.target;
        if (pair.placing == PastePlacing::replace) {
            placed = replace_item(pair.source, pair.target, move, control);
        } else if (pair.placing == PastePlacing::beside) {
            placed = place_beside(pair.source, PathRules::parent(pair.target).value_or("/"), move,
                                  control, target);
        } else {
            placed = place_item(pair.source, pair.target, move, control);
        }
        if (placed.cancelled()) {
            outcome.cancelled = true;
            break;
        }
        if (placed.failed()) {
            failures.push_back(pair.source + ": " + placed.error().message);
            continue;
        }
        outcome.done += 1;
        if (move) outcome.moved.emplace_back(pair.source, std::move(target));
        outcome.bytes_done = add_saturating(outcome.bytes_done, pair.size);
    }
    outcome.error = join_failures(failures);
    return outcome;
}

std::shared_ptr<Channel<PasteMessage>> spawn_paste_worker(PasteRequest request, CancelFlag cancel) {
    auto channel = std::make_shared<Channel<PasteMessage>>();
    spawn_named_thread("shell-paste", [channel, request = std::move(request), cancel] {
        channel->send(PasteSized{sum_folder_size_capped(request.sources)});
        const PastePlan plan =
            plan_paste_pairs(request.sources, request.destination, request.move, request.choice);
        using Clock = std::chrono::steady_clock;
        Clock::time_point last_sent = Clock::now();
        uint64_t unsent = 0;
        CopyControl control;
        // The thread's own copy of the shared pointer keeps the flag alive for the whole run. A
        // null flag is accepted and means the paste cannot be cancelled between items.
        control.cancel = cancel.get();
        control.on_bytes = [&](uint64_t bytes) {
            // Each message carries the bytes since the one before, not a total: 3 MiB after 40 ms
            // and 2 MiB after 110 ms go out as one message of 5 MiB.
            unsent += bytes;
            if (Clock::now() - last_sent < std::chrono::milliseconds(100)) return;
            channel->send(PasteProgress{std::exchange(unsent, 0)});
            last_sent = Clock::now();
        };
        channel->send(run_paste_pairs(plan, request.move, control));
        // Closed after the outcome is sent, so the outcome is the last message on the channel.
        channel->close();
    }).detach();
    return channel;
}

}  // namespace tovimar
