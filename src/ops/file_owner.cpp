/*
 * Builds short texts of a file's attributes or mode, followed by its owner's name when asked for
 * and found, either from a path or from values already at hand.
 */
#include "ops/file_owner.h"

#include <sys/stat.h>

#include <optional>

#include "platform/owners.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

// The space appears only between two non-empty parts.
std::string joined(std::string first, const std::optional<std::string>& second) {
    if (!second || second->empty()) return first;
    if (first.empty()) return *second;
    return first + ' ' + *second;
}

}  // namespace

// Only the owner's write bit decides R: ".x" with mode 0444 gives "RH", with 0644 just "H".
std::string attribute_letters(uint32_t mode, std::string_view name) {
    std::string letters;
    if ((mode & S_IWUSR) == 0) letters += 'R';
    if (!name.empty() && name.front() == '.') letters += 'H';
    return letters;
}

std::string file_attributes_and_owner(const std::string& path, bool with_owner) {
    struct stat st {};
    // lstat describes a symbolic link itself, not its target.
    if (::lstat(path.c_str(), &st) != 0) return {};
    const std::string letters = attribute_letters(st.st_mode, PathRules::last_component(path));
    return joined(letters, with_owner ? user_name(st.st_uid) : std::nullopt);
}

std::string mode_and_owner(uint32_t mode, uint32_t uid, bool with_owner) {
    if (mode == 0) return {};
    return joined(mode_string(static_cast<mode_t>(mode)),
                  with_owner ? user_name(static_cast<uid_t>(uid)) : std::nullopt);
}

}  // namespace tovimar
