/*
 * Runs one inotify watch on a detached thread and publishes what it sees through a block of
 * atomics shared with the `DirWatch` handle. The thread sleeps in poll on two descriptors, the
 * inotify queue and an eventfd that `stop()` writes to. Each batch read is folded into a single
 * count and at most one callback. The loop ends on a stop, a failed call or the loss of the
 * folder, and then marks the watch as ended.
 */
#include "platform/dir_watch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "platform/threads.h"
#include "platform/unique_fd.h"

namespace tovimar {

// Owned jointly by the handle and the thread, so whichever finishes last frees it. That keeps
// `wake` open for `stop()` even when the thread has already ended.
struct DirWatch::Shared {
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    std::atomic<uint64_t> changes{0};
    UniqueFd wake;  // eventfd: written by stop() so the poll returns at once
    std::function<void()> on_change;
};

namespace {

// IN_ONLYDIR makes adding the watch fail on anything but a folder. IN_MODIFY reports writes as
// they happen, so one file being written can raise the count many times.
constexpr uint32_t watch_mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

// True when the batch says the folder itself is gone.
bool count_batch(const char* buffer, ssize_t length, DirWatch::Shared& shared) {
    bool counted = false;
    bool folder_gone = false;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        // A watch follows the folder itself and not its path, so after a move its events would
        // describe a folder at another place.
        if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) folder_gone = true;
        if (!(event->mask & IN_Q_OVERFLOW)) counted = true;
        // Records vary in size: `len` is the padded length of the name behind the header, so a
        // 16-byte header with `len` 16 steps 32 bytes.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
    if (counted) {
        // Three events in one read add 1, not 3; a read holding only an overflow adds nothing.
        shared.changes.fetch_add(1);
        if (shared.on_change) shared.on_change();
    }
    return folder_gone;
}

void watch_body(UniqueFd inotify, std::shared_ptr<DirWatch::Shared> shared) {
    alignas(inotify_event) char buffer[64 * 1024];
    // Without the second descriptor a stop would go unnoticed until the folder next changed, as
    // the poll has no timeout.
    pollfd fds[2] = {{inotify.get(), POLLIN, 0}, {shared->wake.get(), POLLIN, 0}};
    while (!shared->stop.load()) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // A stop wins over events that are already queued; those are left unread and uncounted.
        if (shared->stop.load() || (fds[1].revents & POLLIN)) break;
        const ssize_t length = ::read(inotify.get(), buffer, sizeof buffer);
        if (length < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            break;
        }
        if (count_batch(buffer, length, *shared)) break;
    }
    // Set after the last callback, so `on_change` still sees `ended()` as false while it handles
    // the final batch.
    shared->ended.store(true);
}

}  // namespace

DirWatch& DirWatch::operator=(DirWatch&& other) noexcept {
    if (this != &other) {
        // The old thread holds its own reference to the shared state, so dropping the pointer
        // alone would leave it running.
        stop();
        shared_ = std::move(other.shared_);
    }
    return *this;
}

DirWatch::~DirWatch() { stop(); }

uint64_t DirWatch::change_count() const { return shared_ ? shared_->changes.load() : 0; }

// A moved-from handle has no state and reports itself as ended, with a count of 0.
bool DirWatch::ended() const { return !shared_ || shared_->ended.load(); }

void DirWatch::stop() {
    // The exchange lets only the first call write. The flag is set before the wake, so the woken
    // thread finds it. The thread is not joined: a batch in progress still finishes, callback
    // included.
    if (!shared_ || shared_->stop.exchange(true)) return;
    const uint64_t one = 1;
    (void)!::write(shared_->wake.get(), &one, sizeof one);
}

Result<DirWatch> spawn_dir_watch(const std::string& folder) {
    return spawn_waking_dir_watch(folder, {});
}

Result<DirWatch> spawn_waking_dir_watch(const std::string& folder,
                                        std::function<void()> on_change) {
    UniqueFd inotify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!inotify.valid()) return os_error(errno, "inotify_init1 failed", folder);
    // The watch exists before the thread does, so changes made in between wait in the kernel queue
    // and are read later.
    if (::inotify_add_watch(inotify.get(), folder.c_str(), watch_mask) < 0) {
        return os_error(errno, "cannot watch folder", folder);
    }
    auto shared = std::make_shared<DirWatch::Shared>();
    // Set before the thread starts and not changed afterwards, so the thread reads it without a
    // lock.
    shared->on_change = std::move(on_change);
    shared->wake.reset(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!shared->wake.valid()) return os_error(errno, "eventfd failed", folder);
    try {
        spawn_named_thread("tovimar-dir-watch", [inotify =
                                                     std::make_shared<UniqueFd>(std::move(inotify)),
                                                 shared]() mutable {
            watch_body(std::move(*inotify), shared);
        }).detach();
    } catch (const std::system_error& error) {
        return Error{std::string("cannot start the watch thread: ") + error.what()};
    }
    return DirWatch(std::move(shared));
}

}  // namespace tovimar
