#pragma once
// The text of the small number badge: a one-based position for shortcuts that go up to 9.

#include <cstddef>
#include <string>

namespace tovimar {

// "1" for index 0 … "9" for index 8; "" from 9 on.
std::string index_badge_text(size_t index);

}  // namespace tovimar
