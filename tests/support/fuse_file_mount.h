#pragma once
// One made-up file served by the FUSE fixture (tovimar-fuse-file, see fuse_file.cpp), for tests
// that need reads to fail or wait on cue; unmounted when dropped.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tovimar::testing {

// Why the fixture cannot be mounted here ("" when it can).
std::string fuse_file_unavailable_reason();

class FuseFileMount {
public:
    // Mounts the file `name` of `size` bytes on the folder `mount_point`; `options` are the
    // fixture's ("--fail-from", "1048576", …). Check mounted() before use.
    FuseFileMount(std::string mount_point, const std::string& name, uint64_t size,
                  const std::vector<std::string>& options);
    ~FuseFileMount();
    FuseFileMount(const FuseFileMount&) = delete;
    FuseFileMount& operator=(const FuseFileMount&) = delete;

    bool mounted() const { return pid_ > 0; }
    const std::string& file() const { return file_; }

private:
    std::string mount_point_;
    std::string file_;
    pid_t pid_ = -1;
};

}  // namespace tovimar::testing
