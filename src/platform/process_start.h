#pragma once
// When this process started, for telling what an earlier run left behind from what arrived since.

#include <cstdint>

namespace tovimar {

// Wall-clock nanoseconds since 1970, taken as the program was loaded.
int64_t process_start_unix_ns();

}  // namespace tovimar
