#pragma once
// Drives are mount points of real file systems, "/" first. Labels come from /dev/disk/by-label,
// free space from statvfs behind a 15 s process-wide cache.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct DriveMount {
    std::string mount_point;  // decoded, no trailing "/" except "/" itself
    std::string source;       // device or remote source, decoded
    std::string fs_type;
    bool remote = false;  // network or remote FUSE: never queried for space (statvfs can hang)
};

// Where the drive list comes from; the defaults read the running system.
struct MountSources {
    std::optional<std::string> mountinfo_text;  // none: /proc/self/mountinfo
    std::string by_label_dir = "/dev/disk/by-label";
    std::function<bool(const std::string&)> is_folder;  // none: stat
};

// Drives in order: "/" first whatever its type, the rest in byte order of the mount point.
// A mount point listed twice keeps its last entry. Just "/" when nothing can be read.
std::vector<DriveMount> list_drive_mounts(const MountSources& sources = {});

// Mount-point texts of `list_drive_mounts`.
std::vector<std::string> list_drive_roots(const MountSources& sources = {});

struct VolumeEntry {
    std::string root;     // the mount point
    std::string display;  // "{mount point} {label}", or the mount point alone
};
std::vector<VolumeEntry> list_volumes(const MountSources& sources = {});

// Trimmed, \xNN-decoded name in `by_label_dir` whose target resolves to the mount's source.
std::optional<std::string> volume_label(const DriveMount& drive, const std::string& by_label_dir);

// A text equal to a drive's mount point gets "/" appended ("/" stays "/"); others unchanged.
std::string drive_root_path(std::string_view path, const MountSources& sources = {});

// The drive holding `path`: the longest mount point prefixing it at a "/" boundary.
std::optional<DriveMount> drive_holding_path(std::string_view path,
                                             const MountSources& sources = {});

struct DiskSpace {
    uint64_t total = 0;
    uint64_t free = 0;  // free blocks of the whole volume, not only those open to the user
};

// statvfs of a folder: total = f_blocks × f_frsize, free = f_bfree × f_frsize.
std::optional<DiskSpace> query_disk_space(const std::string& folder);

// A map from drive key (mount point, trailing "/" trimmed, case kept) to space, rebuilt from
// every local drive when older than 15 s.
class FreeSpaceCache {
public:
    using Clock = std::chrono::steady_clock;
    struct Hooks {
        std::function<Clock::time_point()> now;
        std::function<std::optional<DiskSpace>(const std::string&)> query;
        std::function<std::vector<DriveMount>()> drives;
        // Runs a refresh away from the caller (default: a named worker thread).
        std::function<void(std::function<void()>)> run_in_background;
    };
    explicit FreeSpaceCache(Hooks hooks = {});

    // Rebuilds a stale cache on the calling thread, then answers.
    std::optional<DiskSpace> get(std::string_view root);

    // Never queries on the calling thread: answers from the cache as it is, and starts one
    // background rebuild when it is stale.
    std::optional<DiskSpace> get_without_waiting(std::string_view root);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// The process-wide cache (may be called from any thread).
std::optional<DiskSpace> disk_free_space(std::string_view root);
// For the UI thread: the cached answer; a stale cache is refreshed on a worker.
std::optional<DiskSpace> disk_free_space_cached(std::string_view root);

}  // namespace tovimar
