#pragma once
// Folders and files below an extraction's destination, reached from its open folder without
// following links, so nothing an archive holds (or another process swaps in) leads outside it.

#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

// Folders a call made, removed again (deepest first) when it fails.
struct MadeFolders {
    std::vector<std::string> paths;
    void remove_all();
};

// Opens (making it when missing) the folder `parts[0..count)` below `root`, whose path is
// `root_path`, without following links.
Result<UniqueFd> open_inner_folder(int root, const std::string& root_path,
                                   const std::vector<std::string>& parts, size_t count,
                                   MadeFolders& made);

// Moves a whole file from its temporary name to `name` in the same folder, never replacing:
// a taken name fails with "target already exists: {target}".
Status place_file(int folder, const std::string& temp, const std::string& name,
                  const std::string& target);

}  // namespace tovimar
