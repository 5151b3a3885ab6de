/*
 * A regular file counts as fixed at once; other sources are resolved to a kernel device name,
 * whose disk is looked up in sysfs. A missing node or an unreadable flag gives false, so doubt
 * counts as not fixed.
 */
#include "platform/block_devices.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <fstream>

namespace tovimar {
namespace {

std::string real_path(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

}  // namespace

bool is_fixed_source(const std::string& source, const std::string& sysfs_root) {
    struct stat st {};
    if (::stat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
    // /dev/disk/by-*/ and /dev/mapper names are links to the kernel's device name.
    std::string device = real_path(source);
    if (device.empty()) device = source;
    std::string name = device.substr(device.rfind('/') + 1);
    if (name.empty()) return false;
    std::string node = real_path(sysfs_root + "/class/block/" + name);
    if (node.empty()) return false;
    // A partition's folder lies inside its disk's, and the removable flag belongs to the disk:
    // .../sda/sda1 becomes .../sda.
    if (::stat((node + "/partition").c_str(), &st) == 0) node = node.substr(0, node.rfind('/'));
    std::ifstream in(node + "/removable");
    std::string flag;
    return static_cast<bool>(in >> flag) && flag == "0";
}

}  // namespace tovimar
