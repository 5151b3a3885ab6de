#pragma once
// A new empty file or folder under the first free name of a list of candidates. Nothing is ever
// replaced: each candidate is created exclusively, and one that is taken (also by an item that
// appears between two tries, or by a dangling link) moves on to the next.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"

namespace tovimar {

enum class FreshItemKind : uint8_t { file, folder };

// Tries candidate(0), candidate(1), ... inside the folder `base` and returns the path made. A
// missing parents below `base` are created first; `base` itself never is, so a folder
// that vanished is not brought back. Fails with the first error that is not a taken name.
Result<std::string> create_fresh_item(FreshItemKind kind, const std::string& base,
                                      const std::function<std::string(uint64_t)>& candidate);

}  // namespace tovimar
