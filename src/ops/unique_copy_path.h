#pragma once
// A free name for a copy of an item in the same folder.

#include <string>

namespace tovimar {

// folder/name when that is free, else the first free of "{stem} - Copy{suffix}" and
// "{stem} - Copy ({i}){suffix}" for i = 2..9999, else "{stem} - Copy-{pid}.tmp{suffix}" untested.
// The suffix is "." and the extension when the name has one that is valid UTF-8. A name counts
// as taken when anything, a dangling link too, has it.
std::string unique_copy_path(const std::string& folder, const std::string& name);

}  // namespace tovimar
