#pragma once
// Notices changes to the entries of a few folders (not their sub-folders) without a thread of
// its own: one non-blocking inotify descriptor, read when asked. Files edited in place, created,
// deleted, moved in or out and the folders themselves going away all count.

#include <string>
#include <vector>

#include "platform/unique_fd.h"

namespace tovimar {

class FolderChangeProbe {
public:
    // Folders that cannot be watched (missing, unreadable) are left out.
    explicit FolderChangeProbe(const std::vector<std::string>& folders);

    // True when anything changed since the last call (or since the probe was made); a probe that
    // could not be set up always says true.
    bool changed();

private:
    UniqueFd inotify_;
};

}  // namespace tovimar
