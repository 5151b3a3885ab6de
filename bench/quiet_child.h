#pragma once
// Times a child program run as `program args… >/dev/null` from a shell: from its start to its
// exit, with its standard output thrown away.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/process.h"

namespace tovimar::bench {

// Milliseconds the child took; negative when it could not be started.
inline double run_quiet_ms(const std::vector<std::string>& argv) {
    const int saved = ::dup(STDOUT_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null_fd, STDOUT_FILENO);
    const auto start = std::chrono::steady_clock::now();
    const auto pid = spawn_process({argv});
    if (pid) static_cast<void>(wait_process(*pid));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(null_fd);
    return pid ? ms : -1;
}

}  // namespace tovimar::bench
