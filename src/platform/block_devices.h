#pragma once
// Whether a mount's source is fixed storage: an image file, or a block device whose disk does
// not report itself removable in sysfs (loop devices report 0).

#include <string>

namespace tovimar {

// `sysfs_root` is "/sys" outside tests.
bool is_fixed_source(const std::string& source, const std::string& sysfs_root = "/sys");

}  // namespace tovimar
