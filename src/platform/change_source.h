#pragma once
// Follows the entries created, deleted and renamed on one mounted volume: fanotify over the
// whole file system where the kernel and our rights allow it, otherwise inotify with one watch
// per folder. A folder that appears is listed once, so what it already holds is reported too.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct FsEvent {
    enum class Kind : uint8_t { Created, Deleted, Renamed, Lost };
    Kind kind = Kind::Created;
    std::string folder;  // relative to the mount point ("" for its root), "/"-joined
    std::string name;
    std::string old_folder;  // Renamed: where the entry was
    std::string old_name;
    bool is_dir = false;
    uint64_t inode = 0;  // Created, Renamed: the entry's st_ino (0 when it is gone again)
};

class ChangeSource {
public:
    virtual ~ChangeSource() = default;
    // Waits up to `timeout_ms` (-1: without end) for changes and returns the events of at most
    // 64 KiB of kernel records; empty when nothing came. Lost changes come as a Lost event.
    virtual Result<std::vector<FsEvent>> next_batch(int timeout_ms) = 0;
    virtual const char* kind() const = 0;  // "fanotify" or "inotify"
};

using ChangeLog = std::function<void(const std::string&)>;

// Opens the best source for the volume mounted at `mount_point`; `log` hears about partial
// coverage (out of inotify watches), once.
Result<std::unique_ptr<ChangeSource>> open_change_source(const std::string& mount_point,
                                                         ChangeLog log);

// The inotify source alone (also used when fanotify is refused).
Result<std::unique_ptr<ChangeSource>> open_inotify_source(const std::string& mount_point,
                                                          ChangeLog log);

}  // namespace tovimar
