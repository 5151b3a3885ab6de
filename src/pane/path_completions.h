#pragma once
// The completions of a location being typed into the path bar: the entries of the typed folder
// whose names start with the typed rest (full Unicode lower case on both sides), folders first
// (a link to a folder counts as one), each group in byte order, at most 12. Reads the disk: run
// it off the UI thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pane/typed_location.h"

namespace tovimar {

inline constexpr size_t kMaxPathCompletions = 12;

struct PathCompletion {
    std::string path;
    bool is_dir = false;
    bool operator==(const PathCompletion&) const = default;
};

// None for a text without "/", or whose folder cannot be read.
std::vector<PathCompletion> path_completions(std::string_view typed, const TypedLocationBase& base);

}  // namespace tovimar
