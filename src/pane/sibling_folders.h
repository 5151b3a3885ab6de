#pragma once
// The folders beside a path-bar piece, for its chevron's menu. Reads the disk (or an archive's
// directory): run it off the UI thread when the menu opens.

#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

struct SiblingFolder {
    std::string name;
    std::string location;  // what choosing it opens
    bool operator==(const SiblingFolder&) const = default;
};

// An archive location: the folders of the archive folder above the piece's, in the archive's
// order. A local path: the folders of its parent, never a link to a folder, ordered by their
// full Unicode lower case as bytes, ties in the folder's own order. Empty for a piece without
// parent, a folder or archive that cannot be read, and remote or search locations.
std::vector<SiblingFolder> sibling_folders(std::string_view target);

}  // namespace tovimar
