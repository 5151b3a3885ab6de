/*
 * Probes candidate names on disk in a fixed order and returns the first free one. Nothing is
 * reserved, so another process may take the name before the caller uses it.
 */
#include "ops/unique_copy_path.h"

#include <unistd.h>

#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {

std::string unique_copy_path(const std::string& folder, const std::string& name) {
    const std::string first = PathRules::join(folder, name);
    if (!path_exists_no_follow(first)) return first;
    const auto extension = PathRules::extension(name);
    const std::string suffix =
        extension && is_valid_utf8(*extension) ? "." + *extension : std::string();
    const std::string stem = PathRules::stem(name);
    // With stem "a" and suffix ".txt", i = 1 gives "a - Copy.txt" and i = 2 gives "a - Copy
    // (2).txt".
    for (int i = 1; i <= 9999; ++i) {
        const std::string number = i == 1 ? std::string() : " (" + std::to_string(i) + ")";
        const std::string candidate = PathRules::join(folder, stem + " - Copy" + number + suffix);
        if (!path_exists_no_follow(candidate)) return candidate;
    }
    return PathRules::join(folder,
                           stem + " - Copy-" + std::to_string(::getpid()) + ".tmp" + suffix);
}

}  // namespace tovimar
