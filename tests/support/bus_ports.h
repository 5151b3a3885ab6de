#pragma once
// The instance bus uses fixed ports. A test that touches them first moves its process into a
// network namespace of its own (with only loopback up) when the system allows it; otherwise it
// takes a machine-wide lock (test binaries of several build folders may run at once), waiting
// for it a short while (TOVIMAR_BUS_PORTS_WAIT seconds, 60 by default) and then failing with the
// holder's pid rather than hanging.

#include <chrono>

namespace tovimar::testing {

class BusPortsLock {
public:
    BusPortsLock();
    // Takes `lock_file`, writing this process's id into it; throws std::runtime_error "bus ports
    // held by pid {n}" when another holds it past `deadline`.
    BusPortsLock(const char* lock_file, std::chrono::seconds deadline);
    ~BusPortsLock();
    BusPortsLock(const BusPortsLock&) = delete;
    BusPortsLock& operator=(const BusPortsLock&) = delete;

private:
    void take(const char* lock_file, std::chrono::seconds deadline);

    int fd_ = -1;
};

}  // namespace tovimar::testing
