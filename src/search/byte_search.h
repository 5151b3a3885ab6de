#pragma once
// Finding a short byte string in a long buffer, such as a needle in a volume's list of names.

#include <string_view>

namespace tovimar {

// The first place in [begin, end) where `needle` starts; nullptr when it does not occur, and
// `begin` for an empty needle.
const char* find_bytes(const char* begin, const char* end, std::string_view needle);

}  // namespace tovimar
