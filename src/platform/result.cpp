/*
 * Builds an Error from an errno value: ENOENT with "delete" and "/a" gives "delete: No such file
 * or directory (/a)".
 */
#include "platform/result.h"

#include <cstring>

namespace tovimar {

Error os_error(int err, const std::string& what, const std::string& path) {
    std::string message =
        what.empty() ? std::string(std::strerror(err)) : what + ": " + std::strerror(err);
    if (!path.empty()) message += " (" + path + ")";
    return Error{std::move(message), err};
}

}  // namespace tovimar
