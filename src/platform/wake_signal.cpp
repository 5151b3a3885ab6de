/*
 * Holds a non-blocking eventfd counter: each raise adds one, and since nothing here reads it back
 * to zero, poll keeps reporting it.
 */
#include "platform/wake_signal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace tovimar {

Result<WakeSignal> WakeSignal::create() {
    UniqueFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!fd.valid()) return os_error(errno, "eventfd failed", "");
    return WakeSignal(std::move(fd));
}

void WakeSignal::raise() const {
    const uint64_t one = 1;
    (void)!::write(fd_.get(), &one, sizeof one);
}

}  // namespace tovimar
