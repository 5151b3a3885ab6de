#pragma once
// Moving the installation to another folder: the checks, the copy of the executables, the
// `portable.flag` and `Data`, the new record and registration, and the start of the copy. The
// copy runs off the UI thread; the start happens once this process has let its lock go.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/copy_engine.h"
#include "platform/result.h"

namespace tovimar {

struct RelocationFolders {
    std::string current;  // both in their resolved form
    std::string target;
};

// The folder with every link and "." or ".." resolved, as far as it exists; the rest appended.
std::string resolved_folder(const std::string& path);

// Resolves both folders and refuses the same folder, one inside the other, and a target that
// already holds an installation ("target already exists: {}").
Result<RelocationFolders> check_relocation(const std::optional<std::string>& current,
                                           const std::string& picked);

// Copies the folder `source` with its whole tree to `target` (links stay links); a source that
// is no folder copies nothing.
CopyResult copy_install_tree(const std::string& source, const std::string& target,
                             const CopyControl& control = {});

struct RelocationProgress {
    std::atomic<uint64_t> done{0};
    std::atomic<uint64_t> total{0};
};

// The checks, then the copy into the target, its record (keeping the current record's id) and
// the registration of the target. A failure removes what it created in the target again.
Result<RelocationFolders> copy_installation(const std::optional<std::string>& current,
                                            const std::string& picked,
                                            const std::atomic<bool>* cancel,
                                            RelocationProgress& progress);

// Starts `<target>/tovimar --finish-relocate=<current>` detached, in the target folder.
Status start_relocated_copy(const RelocationFolders& folders);

}  // namespace tovimar
