#pragma once
// The instance bus uses fixed ports, so tests that touch them take this machine-wide lock
// (test binaries of several build folders may run at once).

namespace tovimar::testing {

class BusPortsLock {
public:
    BusPortsLock();
    ~BusPortsLock();
    BusPortsLock(const BusPortsLock&) = delete;
    BusPortsLock& operator=(const BusPortsLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace tovimar::testing
