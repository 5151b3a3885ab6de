#include "commands/type_ahead_guard.h"

namespace tovimar {

bool TypeAheadGuard::drops(std::uint64_t time_ms, bool dialog_shown, bool escape) {
    if (dialog_shown) {
        // Esc turns back to the files on purpose: what follows it is meant for them.
        last_ms_ = escape ? 0 : time_ms;
        return false;
    }
    const bool in_burst = time_ms != 0 && last_ms_ != 0 && time_ms >= last_ms_ &&
                          time_ms - last_ms_ <= burst_gap_ms;
    last_ms_ = in_burst ? time_ms : 0;
    return in_burst;
}

}  // namespace tovimar
