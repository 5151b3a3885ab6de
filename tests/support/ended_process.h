#pragma once
// The pid of a process that has run and ended, for files named after a writer that is gone.

#include <sys/types.h>

namespace tovimar::testing {

pid_t ended_process_pid();

}  // namespace tovimar::testing
