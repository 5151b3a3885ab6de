#pragma once
// D-Bus peers for tests: a private session bus (no activatable services), and a Python program
// that owns a name on it and answers as a desktop service would.

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tovimar::testing {

class PrivateBus {
public:
    explicit PrivateBus(const TempDir& root);
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the bus did not start.
    const std::string& address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

// Runs `script` (Python with Gio) as `/usr/bin/python3 script args…` on the session bus of the
// environment and waits until it owns `bus_name`.
class FakeBusService {
public:
    FakeBusService(const TempDir& root, const std::string& file_name, const std::string& script,
                   const std::string& bus_name, const std::vector<std::string>& args = {});
    ~FakeBusService();
    FakeBusService(const FakeBusService&) = delete;
    FakeBusService& operator=(const FakeBusService&) = delete;

    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace tovimar::testing
