#include "preview/disk_tree_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "data/channel.h"
#include "data/orderings.h"
#include "data/translation.h"
#include "platform/dir_entries.h"
#include "platform/mounts.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

// The inodes of files with more than one name met so far, so such a file counts once, at the
// first name the walk meets; shared by the workers of one walk.
class HardLinkSet {
public:
    // True the first time the inode is offered.
    bool first(uint64_t inode) {
        std::lock_guard lock(mutex_);
        return seen_.insert(inode).second;
    }

private:
    std::mutex mutex_;
    std::unordered_set<uint64_t> seen_;
};

// The bytes a file counts for: its allocated blocks and its apparent size, or nothing for a
// further name of a file already counted.
std::pair<uint64_t, uint64_t> counted_bytes(const DirEntryStat& entry, HardLinkSet& links) {
    if (entry.links > 1 && !links.first(entry.inode)) return {0, 0};
    return {entry.allocated, entry.size};
}

// Opens folders of one file system below its root; a folder on another device is not entered.
class FolderReader {
public:
    explicit FolderReader(std::string root) : root_(std::move(root)) {
        if (root_.empty() || root_.back() != '/') root_ += '/';
        root_fd_.reset(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st {};
        if (root_fd_.valid() && ::fstat(root_fd_.get(), &st) == 0)
            device_ = st.st_dev;
        else
            root_fd_.reset();
    }

    const std::string& root() const { return root_; }

    // A folder entry that is the mount point of another file system.
    bool on_other_device(int dir_fd, const char* name) const {
        struct stat st {};
        return ::fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_dev != device_;
    }

    // The open folder at `path` (the root or below it), or an invalid descriptor.
    UniqueFd open(const std::string& path) const {
        return open_relative(path.size() > root_.size() ? path.substr(root_.size()) : "");
    }

    // The open folder at `relative` below the root ("" the root), or an invalid descriptor.
    UniqueFd open_relative(const std::string& relative) const {
        if (!root_fd_.valid()) return {};
        UniqueFd fd(open_folder_below(root_fd_.get(), relative));
        struct stat st {};
        if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_dev != device_) return {};
        return fd;
    }

    // The entries of the folder at `relative` into `builder` (none when it cannot be opened).
    void read(const std::string& relative, ScanListingBuilder& builder) const {
        const UniqueFd dir = open_relative(relative);
        if (!dir.valid()) return;
        read_dir_entries(dir.get(), [&](const char* name, unsigned char type) {
            if (type == DT_LNK) return true;
            if (type == DT_DIR) {
                builder.add_folder(name);
                return true;
            }
            DirEntryStat entry;
            if (!stat_dir_entry(dir.get(), name, entry) || entry.mode == S_IFLNK) return true;
            if (entry.mode == S_IFDIR) {
                builder.add_folder(name);
            } else {
                const auto [allocated, apparent] = counted_bytes(entry, *hard_links_);
                builder.add_file(name, allocated, apparent);
            }
            return true;
        });
    }

    HardLinkSet& hard_links() const { return *hard_links_; }

private:
    std::string root_;
    UniqueFd root_fd_;
    dev_t device_ = 0;
    std::unique_ptr<HardLinkSet> hard_links_ = std::make_unique<HardLinkSet>();
};

// A folder to list. Its path below the root is its folder's, shared by that folder's other
// sub-folders, and its name: a queue of tens of thousands of folders holds no path of its own.
struct WalkJob {
    uint32_t folder = 0;
    uint32_t parent = 0;
    int depth = 0;
    std::shared_ptr<const std::string> above;  // its folder's path below the root; none: the root
    ScanName name;

    std::string relative() const {
        if (!above) return {};
        return above->empty() ? std::string(name) : join_scan_path(*above, name);
    }
};

struct WalkListing {
    uint32_t folder = 0;
    uint32_t parent = 0;
    ScanFolderListing listing;
};

// The shared state of the workers: the job queue and the count of folders queued or being
// listed, so an empty queue with a count of 0 means the walk is over.
struct WalkQueue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<WalkJob> jobs;
    std::atomic<uint64_t> pending{0};

    void add(std::vector<WalkJob>& more) {
        if (more.empty()) return;
        {
            std::lock_guard lock(mutex);
            pending += more.size();
            for (auto& job : more) jobs.push_back(std::move(job));
        }
        more.clear();
        changed.notify_all();
    }

    std::optional<WalkJob> take() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !jobs.empty() || pending == 0; });
        if (jobs.empty()) return std::nullopt;
        WalkJob job = std::move(jobs.front());
        jobs.pop_front();
        return job;
    }

    void finish_one() {
        bool last = false;
        {
            std::lock_guard lock(mutex);
            last = --pending == 0;
        }
        if (last) changed.notify_all();
    }
};

// The jobs of the sub-folders of the folder at `relative`.
void add_jobs_of(const ScanFolderListing& listing, const WalkJob& job, std::string relative,
                 std::vector<WalkJob>& jobs) {
    if (listing.folders.empty()) return;
    const auto above = std::make_shared<const std::string>(std::move(relative));
    for (uint32_t i = 0; i < listing.folders.size(); ++i) {
        jobs.push_back({listing.first_folder + i, job.folder, job.depth + 1, above,
                        listing.name_of(listing.folders[i])});
    }
}

// Lists one folder, numbering its sub-folders from `next_folder`.
ScanFolderListing list_walk_folder(const FolderReader& reader, const WalkJob& job,
                                   const std::string& relative, ScanListingBuilder& builder,
                                   std::atomic<uint32_t>& next_folder) {
    reader.read(relative, builder);
    if (job.depth >= kDiskTreeMaxDepth) builder.drop_folders();
    const auto count = static_cast<uint32_t>(builder.folder_count());
    return builder.finish(next_folder.fetch_add(count, std::memory_order_relaxed));
}

// When the next snapshot is built: 250 ms after the last one at the soonest, and only once four
// times what building it should take (the last build's time per entry times the entries listed
// now) has passed, so the walk of a large drive is not spent on ever larger snapshots.
class SnapshotPacer {
public:
    using Clock = std::chrono::steady_clock;

    void start(Clock::time_point now) { last_ = now; }

    void listed(const ScanFolderListing& listing) {
        entries_ += listing.files.size() + listing.folders.size() + (listing.rest_files > 0);
    }

    bool due(Clock::time_point now) const {
        const auto since = now - last_;
        return since >= std::chrono::milliseconds(kSnapshotIntervalMs) &&
               since >= per_entry_ * double(entries_) * kCostShare;
    }

    void built(Clock::time_point start, Clock::time_point end) {
        per_entry_ =
            std::chrono::duration<double>(end - start) / double(std::max<uint64_t>(entries_, 1));
        last_ = end;
    }

private:
    static constexpr double kCostShare = 4;
    Clock::time_point last_;
    uint64_t entries_ = 0;
    std::chrono::duration<double> per_entry_{0};
};

}  // namespace

ScanFolderListing list_scan_folder(const std::string& folder, uint32_t first_folder) {
    const FolderReader reader(folder);
    ScanListingBuilder builder;
    reader.read("", builder);
    return builder.finish(first_folder);
}

void walk_drive_folders(const std::string& mount_point, const std::atomic<bool>& cancel,
                        const std::function<void(DiskScanResult)>& snapshot) {
    using Clock = std::chrono::steady_clock;
    const FolderReader reader(mount_point);
    GrowingScanTree tree(reader.root(), mount_point);
    WalkQueue queue;
    std::atomic<uint32_t> next_folder{1};
    SnapshotPacer pacer;
    {
        ScanListingBuilder builder;
        std::vector<WalkJob> jobs;
        const WalkJob job;
        ScanFolderListing listing = list_walk_folder(reader, job, "", builder, next_folder);
        add_jobs_of(listing, job, "", jobs);
        queue.add(jobs);
        pacer.listed(listing);
        tree.add(0, 0, std::move(listing));
    }
    snapshot(tree.snapshot());
    pacer.start(Clock::now());

    Channel<WalkListing> listings;
    std::atomic<int> live{kDriveWalkWorkers};
    auto work = [&] {
        ScanListingBuilder builder;
        std::vector<WalkJob> jobs;
        while (auto job = queue.take()) {
            if (!cancel.load(std::memory_order_relaxed)) {
                std::string relative = job->relative();
                ScanFolderListing listing =
                    list_walk_folder(reader, *job, relative, builder, next_folder);
                add_jobs_of(listing, *job, std::move(relative), jobs);
                queue.add(jobs);
                listings.send({job->folder, job->parent, std::move(listing)});
            }
            queue.finish_one();
        }
        if (--live == 0) listings.close();
    };
    std::vector<std::thread> workers;
    workers.reserve(kDriveWalkWorkers);
    for (int i = 0; i < kDriveWalkWorkers; ++i) workers.emplace_back(work);

    while (auto got = listings.recv()) {
        pacer.listed(got->listing);
        tree.add(got->folder, got->parent, std::move(got->listing));
        if (const auto start = Clock::now(); pacer.due(start)) {
            snapshot(tree.snapshot());
            pacer.built(start, Clock::now());
        }
    }
    for (auto& worker : workers) worker.join();
    for (auto& got : listings.drain()) {
        tree.add(got.folder, got.parent, std::move(got.listing));
    }
    snapshot(std::move(tree).finish());
}

namespace {

struct SizeWalk {
    const FolderReader& reader;
    uint64_t& entries;
    uint64_t entry_cap;

    // The node of the folder at `path`, its path left to its caller.
    DiskScanNode walk(const std::string& path, std::string_view name, int depth) {
        DiskScanNode node{name, {}, 0, true};
        std::vector<DiskScanNode> children;
        struct Entry {
            std::string name;
            unsigned char type;
        };
        std::vector<Entry> listed;
        UniqueFd dir = reader.open(path);
        if (!dir.valid()) return node;
        read_dir_entries(dir.get(), [&](const char* entry, unsigned char type) {
            listed.push_back({entry, type});
            return true;
        });
        for (const Entry& entry : listed) {
            if (entries >= entry_cap) break;
            ++entries;
            if (entry.type == DT_LNK) continue;
            DirEntryStat st;
            if (!stat_dir_entry(dir.get(), entry.name.c_str(), st) || st.mode == S_IFLNK) continue;
            if (st.mode == S_IFDIR) {
                if (depth >= kDiskTreeMaxDepth ||
                    reader.on_other_device(dir.get(), entry.name.c_str())) {
                    continue;
                }
                DiskScanNode child = walk(join_scan_path(path, entry.name), entry.name, depth + 1);
                node.size = saturating_add(node.size, child.size);
                node.apparent = saturating_add(node.apparent, child.apparent);
                children.push_back(std::move(child));
            } else {
                const auto [allocated, apparent] = counted_bytes(st, reader.hard_links());
                node.size = saturating_add(node.size, allocated);
                node.apparent = saturating_add(node.apparent, apparent);
                children.push_back({entry.name, {}, allocated, false, DiskScanStep::Name, apparent});
            }
        }
        std::stable_sort(
            children.begin(), children.end(),
            [](const DiskScanNode& a, const DiskScanNode& b) { return a.size > b.size; });
        if (children.size() > kSizeWalkMaxChildren) {
            uint64_t rest = 0;
            uint64_t rest_apparent = 0;
            const uint64_t n_rest = children.size() - kSizeWalkKeep;
            for (size_t i = kSizeWalkKeep; i < children.size(); ++i) {
                rest = saturating_add(rest, children[i].size);
                rest_apparent = saturating_add(rest_apparent, children[i].apparent);
            }
            children.resize(kSizeWalkKeep);
            children.push_back(
                {tr_named("...and {n_rest} more", {{"n_rest", std::to_string(n_rest)}}),
                 {},
                 rest,
                 false,
                 DiskScanStep::RestSummary,
                 rest_apparent});
        }
        node.children = std::move(children);
        return node;
    }
};

}  // namespace

DiskScanTree scan_folder_size_tree(const std::string& folder, uint64_t& entries,
                                   uint64_t entry_cap) {
    const FolderReader reader(folder);
    std::string path = drive_root_path(folder);
    std::string name = PathRules::last_component(folder);
    if (name.empty()) name = path;
    SizeWalk walk{reader, entries, entry_cap};
    return {walk.walk(path, name, 0), std::move(path)};
}

}  // namespace tovimar
