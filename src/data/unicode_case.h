#pragma once
// Lower-casing of texts for ordering and matching.

#include <string>
#include <string_view>

namespace tovimar {

// Full Unicode lower case in the root locale: one character may become several and a capital
// sigma ending a word becomes the final form. Invalid UTF-8 reads as U+FFFD.
std::string to_lower_unicode(std::string_view text);

// Only A-Z become a-z; every other byte stays.
std::string to_lower_ascii(std::string_view text);

}  // namespace tovimar
