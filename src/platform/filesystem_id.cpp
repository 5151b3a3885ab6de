/*
 * Compares the device ids from stat or lstat to tell whether paths share a filesystem, with an
 * unreadable path giving none.
 */
#include "platform/filesystem_id.h"

#include <sys/stat.h>

namespace tovimar {

std::optional<uint64_t> filesystem_id(const std::string& path, bool follow) {
    struct stat st {};
    const int rc = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_dev);
}

std::optional<uint64_t> common_filesystem(const std::vector<std::string>& paths) {
    std::optional<uint64_t> common;
    for (const std::string& path : paths) {
        // Links are not followed, because moving an item moves the link itself and not its target.
        const std::optional<uint64_t> id = filesystem_id(path, false);
        // The first item sets the common id and later ones must equal it, so devices 5, 5, 7 end
        // with none at the third.
        if (!id || (common && *common != *id)) return std::nullopt;
        common = id;
    }
    return common;
}

}  // namespace tovimar
