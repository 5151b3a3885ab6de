/*
 * Forks a child that exits at once and reaps it, so no zombie keeps the pid in use; a failed fork
 * returns -1.
 */
#include "support/ended_process.h"

#include <sys/wait.h>
#include <unistd.h>

namespace tovimar::testing {

pid_t ended_process_pid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace tovimar::testing
