#pragma once
// Ends the test process with SIGALRM should a step hang (opening a FIFO, say), instead of
// letting the whole run stall. Not a time limit on the behaviour under test.

#include <unistd.h>

namespace tovimar::testing {

class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 120) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace tovimar::testing
