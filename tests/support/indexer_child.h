#pragma once
// The indexer service in a forked child process, over synthetic volumes or real folders, with a
// runtime folder of the test's own (XDG_RUNTIME_DIR set for the scope of the object).

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/indexer_service.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

struct SyntheticEntry {
    std::string name;
    uint32_t parent = 5;  // record number; 5 is the volume's root, entries count from 6
    bool is_dir = false;
    uint64_t size = 0;
};

// A volume mounted at `mount` whose record 6 + i is entries[i].
IndexedVolume synthetic_volume(const std::string& mount,
                               const std::vector<SyntheticEntry>& entries);

// Build hooks that load `volumes` (by mount point) and start no watchers.
IndexBuildHooks synthetic_build(std::vector<IndexedVolume> volumes);

// Build hooks that walk `roots` with the real loader and watch them with the real watchers.
IndexBuildHooks walked_build(const std::vector<std::string>& roots);

// `build` whose volume loads each wait until `release_file` exists (the service says building).
IndexBuildHooks held_until(IndexBuildHooks build, std::string release_file);

// A temp folder with runtime folder `<temp>/run` (0700) in XDG_RUNTIME_DIR.
class IndexerSandbox {
public:
    IndexerSandbox();
    ~IndexerSandbox();

    const TempDir& temp() const { return temp_; }
    std::string runtime_base() const { return temp_ / "run"; }
    std::string runtime_folder() const { return temp_ / "run/tovimar"; }
    std::string socket_path() const { return temp_ / "run/tovimar/indexer.sock"; }

    // Forks a child that runs `before` (say, dropping to another uid) and then the service.
    pid_t start(const IndexerServiceConfig& config, const std::function<void()>& before = {});
    // The child's exit code (128 + signal); -1 when it cannot be waited for.
    int wait(pid_t child);

private:
    TempDir temp_;
    ScopedEnv env_;
    std::vector<pid_t> children_;
};

// One request on a fresh connection: the reply lines up to and including the one that ends the
// answer ("S", "D" or "E"); the lines so far and "<closed>" when the connection ends first.
std::vector<std::string> ask_indexer(std::string_view request);

// Asks "S" until the service says ready.
void wait_until_ready();

}  // namespace tovimar::testing
