/*
 * Answers whether watched folders changed by draining one inotify descriptor on demand. The
 * constructor adds the watches, and the kernel queues events between calls. Each call to changed()
 * empties the queue, so a change is reported once and the next call starts afresh.
 */
#include "platform/folder_change_probe.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace tovimar {
namespace {

// IN_ONLYDIR makes the watch fail for a path that is not a folder.
constexpr uint32_t kProbeMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

}  // namespace

FolderChangeProbe::FolderChangeProbe(const std::vector<std::string>& folders)
    : inotify_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
    if (!inotify_.valid()) return;
    for (const std::string& folder : folders) {
        (void)::inotify_add_watch(inotify_.get(), folder.c_str(), kProbeMask);
    }
}

bool FolderChangeProbe::changed() {
    // Without a descriptor nothing can be ruled out, so the caller is told to look again.
    if (!inotify_.valid()) return true;
    alignas(inotify_event) char buffer[16384];
    bool any = false;
    for (;;) {
        const ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
        // The events are not parsed, since one arriving is enough. Reading goes on so that
        // leftovers do not make the next call report the same change.
        if (got > 0) {
            any = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return any;  // EAGAIN: drained
    }
}

}  // namespace tovimar
