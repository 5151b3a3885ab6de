#pragma once
// A file's attributes and owner as the rows and the Properties dialog show them.

#include <cstdint>
#include <string>
#include <string_view>

namespace tovimar {

// "R" when the owner may not write, then "H" when the name starts with "."; Linux has no system
// or archive bits, so "S" and "A" never appear.
std::string attribute_letters(uint32_t mode, std::string_view name);

// The letters of `path` (its own metadata; a final link is not followed) and, when asked, its
// owner's account name, joined by a blank; whichever exists alone, or "" when neither does.
std::string file_attributes_and_owner(const std::string& path, bool with_owner);

// The row form: the mode string ("-rw-r--r--") and, when asked and known, the owner's name;
// "" for a row whose mode was never read (0).
std::string mode_and_owner(uint32_t mode, uint32_t uid, bool with_owner);

}  // namespace tovimar
