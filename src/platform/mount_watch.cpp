/*
 * The constructor opens the mount table and an eventfd, and a worker polls both without a timeout
 * until the destructor makes the eventfd readable. When either descriptor cannot be opened no
 * worker starts, so `on_change` is never called.
 */
#include "platform/mount_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/threads.h"

namespace tovimar {

MountWatch::MountWatch(std::function<void()> on_change) {
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC);
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (stop_fd_ < 0 || table < 0) {
        if (table >= 0) ::close(table);
        return;
    }
    thread_ = spawn_named_thread("mount-watch", [table, stop = stop_fd_, on_change = std::move(on_change)] {
        for (;;) {
            pollfd fds[2] = {{table, POLLPRI, 0}, {stop, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) continue;
            // Stop is looked at first, so a change that arrives together with it is not reported.
            if (fds[1].revents != 0) break;
            if (fds[0].revents & (POLLPRI | POLLERR)) {
                // The table must be read through again before the next change is signalled.
                ::lseek(table, 0, SEEK_SET);
                char buffer[4096];
                while (::read(table, buffer, sizeof buffer) > 0) {
                }
                on_change();
            }
        }
        ::close(table);
    });
}

MountWatch::~MountWatch() {
    if (thread_.joinable()) {
        const uint64_t one = 1;
        (void)!::write(stop_fd_, &one, sizeof one);
        // The worker still polls `stop_fd_`, so it must end before the descriptor is closed.
        thread_.join();
    }
    if (stop_fd_ >= 0) ::close(stop_fd_);
}

}  // namespace tovimar
