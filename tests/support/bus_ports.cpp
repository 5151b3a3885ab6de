/*
 * Tries to enter a private network namespace once per process, and only when that fails polls a
 * lock file until the deadline. The lock belongs to the descriptor in fd_, so closing it is the
 * release, and -1 means there is nothing to close. The pid written into the file serves only the
 * timeout message; flock alone decides who holds the ports.
 */
#include "support/bus_ports.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace tovimar::testing {
namespace {

constexpr const char* lock_path = "/tmp/tovimar-test-bus-ports.lock";

bool bring_loopback_up() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(probe, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        // The current flags were read first so that these two bits are added and the others stay
        // as they were.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
        up = ::ioctl(probe, SIOCSIFFLAGS, &request) == 0;
    }
    ::close(probe);
    return up;
}

// A namespace with loopback up, or the one the thread had (one without loopback would reach no
// bus port at all).
bool enter_private_network() {
    // Opened before unshare, because afterwards this path would lead to the new namespace and
    // there would be no way back.
    const int had = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (had < 0) return false;
    bool entered = ::unshare(CLONE_NEWNET) == 0;
    if (entered && !bring_loopback_up()) {
        [[maybe_unused]] const int back = ::setns(had, CLONE_NEWNET);
        entered = false;
    }
    ::close(had);
    return entered;
}

// Once per process: later threads and child processes started from this one share the namespace.
bool in_private_network() {
    // A failed attempt is remembered too, so later locks go straight to the lock file.
    static const bool entered = enter_private_network();
    return entered;
}

std::chrono::seconds lock_deadline() {
    const char* seconds = std::getenv("TOVIMAR_BUS_PORTS_WAIT");
    // atoi turns text that is no number into 0, and then a lock held elsewhere fails after the
    // first try.
    return std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 60);
}

std::string holder_of(int fd) {
    char pid[32] = {};
    const ssize_t length = ::pread(fd, pid, sizeof pid - 1, 0);
    std::string text(pid, length > 0 ? static_cast<std::size_t>(length) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text.empty() ? "?" : text;
}

}  // namespace

BusPortsLock::BusPortsLock() {
    if (!in_private_network()) take(lock_path, lock_deadline());
}

BusPortsLock::BusPortsLock(const char* lock_file, std::chrono::seconds deadline) {
    take(lock_file, deadline);
}

void BusPortsLock::take(const char* lock_file, std::chrono::seconds deadline) {
    // Without close-on-exec, a program started by the test would inherit the descriptor and could
    // keep the lock after this process has closed it.
    fd_ = ::open(lock_file, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    const auto give_up = std::chrono::steady_clock::now() + deadline;
    // flock has no timeout of its own, so it is tried without blocking every 100 ms.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (std::chrono::steady_clock::now() >= give_up) {
            // The pid is read while the file is still open. The descriptor is closed here because
            // a constructor that throws never gets its destructor run.
            const std::string holder = holder_of(fd_);
            ::close(fd_);
            fd_ = -1;
            throw std::runtime_error("bus ports held by pid " + holder);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or a shorter pid would leave the tail of a longer one: "678" written over
    // "12345" must not keep the old digits.
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
    }
}

BusPortsLock::~BusPortsLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace tovimar::testing
