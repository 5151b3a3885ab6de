#pragma once
// Watches the entries of one folder (not its sub-folders) on a thread "tovimar-dir-watch" and
// counts the changes: every read that returns events adds one; an overflow is not counted.
// The watch ends when it is stopped or dropped, or when the folder is deleted or moved.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"

namespace tovimar {

class DirWatch {
public:
    DirWatch(DirWatch&&) noexcept = default;
    DirWatch& operator=(DirWatch&&) noexcept;
    ~DirWatch();  // stops the watch

    uint64_t change_count() const;
    // True once the thread has ended (stopped, or the folder went away).
    bool ended() const;
    void stop();

    struct Shared;

private:
    friend Result<DirWatch> spawn_waking_dir_watch(const std::string& folder,
                                                   std::function<void()> on_change);
    explicit DirWatch(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
    std::shared_ptr<Shared> shared_;
};

// Fails when the folder cannot be watched or the thread cannot start.
Result<DirWatch> spawn_dir_watch(const std::string& folder);
// The same, and `on_change` runs on the watch thread after each counted change.
Result<DirWatch> spawn_waking_dir_watch(const std::string& folder, std::function<void()> on_change);

}  // namespace tovimar
