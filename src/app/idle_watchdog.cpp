/*
 * Sleeps, then checks build state and idle time through its hooks, and calls the exit hook once
 * the limit is passed.
 */
#include "app/idle_watchdog.h"

namespace tovimar {

bool idle_limit_passed(bool building, uint64_t now_unix, uint64_t last_request_unix,
                       uint64_t limit_seconds) {
    if (building) return false;
    // Guards the unsigned subtraction, which would wrap to a huge idle time if the clock stepped
    // back.
    const uint64_t idle = now_unix > last_request_unix ? now_unix - last_request_unix : 0;
    return idle > limit_seconds;
}

void run_idle_watchdog(const IdleWatchdogHooks& hooks) {
    for (;;) {
        hooks.sleep(hooks.period);
        if (idle_limit_passed(hooks.building(), hooks.now_unix(), hooks.last_request_unix(),
                              hooks.idle_limit_seconds)) {
            hooks.exit(0);
            return;
        }
    }
}

}  // namespace tovimar
