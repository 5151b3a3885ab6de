#pragma once
// Tells when the mount table changes: a "mount-watch" thread waits for /proc/self/mountinfo to
// signal POLLPRI and calls `on_change` there. Ends with the object.

#include <functional>
#include <thread>

namespace tovimar {

class MountWatch {
public:
    explicit MountWatch(std::function<void()> on_change);
    ~MountWatch();
    MountWatch(const MountWatch&) = delete;
    MountWatch& operator=(const MountWatch&) = delete;

private:
    int stop_fd_ = -1;
    std::thread thread_;
};

}  // namespace tovimar
