#include "support/bus_ports.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tovimar::testing {

BusPortsLock::BusPortsLock()
    : fd_(::open("/tmp/tovimar-test-bus-ports.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

BusPortsLock::~BusPortsLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tovimar::testing
