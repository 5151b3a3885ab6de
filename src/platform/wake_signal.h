#pragma once
// A flag another thread can wait for in poll() next to its own descriptors (an eventfd): once
// raised it stays readable.

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

class WakeSignal {
public:
    static Result<WakeSignal> create();

    int fd() const { return fd_.get(); }
    void raise() const;

private:
    explicit WakeSignal(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace tovimar
