#include "support/bus_ports.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using namespace std::chrono_literals;

// Where no private network can be made, a test finding the bus ports held by a program that never
// lets go fails within its deadline, naming that program, instead of waiting out its timeout.
TEST(BusPortsLockFile, AHeldLockFailsAtItsDeadlineNamingTheHolder) {
    testing::TempDir dir;
    const std::string lock_file = dir / "bus-ports.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        testing::BusPortsLock held(lock_file.c_str(), 1s);
        [[maybe_unused]] const ssize_t told = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    std::string refusal;
    try {
        testing::BusPortsLock second(lock_file.c_str(), 1s);
    } catch (const std::runtime_error& error) {
        refusal = error.what();
    }
    EXPECT_EQ(refusal, "bus ports held by pid " + std::to_string(holder));

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // Once the holder is gone the lock is free again.
    EXPECT_NO_THROW(testing::BusPortsLock after(lock_file.c_str(), 1s));
}

}  // namespace
}  // namespace tovimar
