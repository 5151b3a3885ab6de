#include "platform/process_start.h"

#include <chrono>

namespace tovimar {
namespace {

// Set during static initialisation, before main runs.
const int64_t loaded_at = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();

}  // namespace

int64_t process_start_unix_ns() { return loaded_at; }

}  // namespace tovimar
