#pragma once
// The indexer process's thread "idle-watchdog": every 30 s it ends the process with code 0 once
// no index build runs and more than 1800 s have passed since the last request (both can be
// shortened for tests).

#include <chrono>
#include <cstdint>
#include <functional>

namespace tovimar {

inline constexpr uint64_t indexer_idle_limit_seconds = 1800;

// A last request in the future counts as 0 s ago.
bool idle_limit_passed(bool building, uint64_t now_unix, uint64_t last_request_unix,
                       uint64_t limit_seconds = indexer_idle_limit_seconds);

struct IdleWatchdogHooks {
    std::function<bool()> building;
    std::function<uint64_t()> last_request_unix;
    std::function<uint64_t()> now_unix;
    std::function<void(std::chrono::milliseconds)> sleep;
    std::function<void(int)> exit;  // ends the process; the watchdog returns after calling it
    std::chrono::milliseconds period = std::chrono::seconds(30);
    uint64_t idle_limit_seconds = indexer_idle_limit_seconds;
};

void run_idle_watchdog(const IdleWatchdogHooks& hooks);

}  // namespace tovimar
