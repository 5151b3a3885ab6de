/*
 * Builds index hooks from made-up volumes or real folders, runs the service with them in a forked
 * child, and questions it over its socket. XDG_RUNTIME_DIR is set before the fork, so both
 * processes look in the same runtime folder. After the fork they share no variables, which is why
 * a held build is released by a file.
 */
#include "support/indexer_child.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <thread>

#include "search/indexer_client.h"
#include "search/volume_loader.h"

namespace tovimar::testing {

IndexedVolume synthetic_volume(const std::string& mount,
                               const std::vector<SyntheticEntry>& entries) {
    // Records 0 to 4 stay default and record 5, the root, is its own parent. Two entries give 8
    // records, with the entries in 6 and 7; giving the second one parent 6 puts it inside the
    // first.
    std::vector<MftRecord> records(6 + entries.size());
    records[5] = MftRecord{.parent = 5, .in_use = true, .is_dir = true};
    for (size_t i = 0; i < entries.size(); ++i) {
        const SyntheticEntry& e = entries[i];
        records[6 + i] = MftRecord{
            .name = e.name, .size = e.size, .parent = e.parent, .in_use = true, .is_dir = e.is_dir};
    }
    return IndexedVolume(mount, false, std::move(records));
}

IndexBuildHooks synthetic_build(std::vector<IndexedVolume> volumes) {
    // The load hook keeps this map alive after the function returns. Each load copies the volume
    // out rather than moving it, so the same mount point can be loaded again.
    auto shared = std::make_shared<std::map<std::string, IndexedVolume>>();
    std::vector<VolumeToIndex> specs;
    for (IndexedVolume& volume : volumes) {
        specs.push_back({.mount_point = volume.mount_point()});
        shared->emplace(volume.mount_point(), std::move(volume));
    }
    return IndexBuildHooks{
        .volumes = [specs] { return specs; },
        .load = [shared](const VolumeToIndex& spec, const std::atomic<bool>&)
            -> std::optional<IndexedVolume> { return shared->at(spec.mount_point); },
        .start_watcher = [](SharedIndex&, size_t) {},
    };
}

IndexBuildHooks held_until(IndexBuildHooks build, std::string release_file) {
    auto load = build.load;
    // Hooks from walked_build leave load empty, so the real loader is put in here; otherwise the
    // wrapper would call an empty function.
    if (!load) load = load_volume_index;
    build.load = [load, release_file](const VolumeToIndex& spec, const std::atomic<bool>& cancel) {
        while (::access(release_file.c_str(), F_OK) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return load(spec, cancel);
    };
    return build;
}

IndexBuildHooks walked_build(const std::vector<std::string>& roots) {
    std::vector<VolumeToIndex> specs;
    for (const std::string& root : roots) specs.push_back({.mount_point = root});
    return IndexBuildHooks{.volumes = [specs] { return specs; }};
}

IndexerSandbox::IndexerSandbox() {
    ::mkdir(runtime_base().c_str(), 0700);
    env_.set("XDG_RUNTIME_DIR", runtime_base());
}

IndexerSandbox::~IndexerSandbox() {
    // Only children that wait() has not reaped are left in the list. They are killed and reaped in
    // this body, before the members go, so the temp folder outlives them.
    for (const pid_t child : children_) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

pid_t IndexerSandbox::start(const IndexerServiceConfig& config,
                            const std::function<void()>& before) {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it neither returns into the test runner nor runs the exit
    // handlers it inherited from the parent.
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that dies
        if (before) before();
        ::_exit(run_indexer_service(config));
    }
    if (child > 0) children_.push_back(child);
    return child;
}

int IndexerSandbox::wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A reaped pid may be given to another process, so it must leave the list before the
    // destructor kills what remains there.
    std::erase(children_, child);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

std::vector<std::string> ask_indexer(std::string_view request) {
    std::vector<std::string> lines;
    std::optional<SocketStream> pipe = connect_indexer_pipe();
    if (!pipe) return {"<closed>"};
    // A refused connection may have said why before the request could go out.
    (void)write_pipe_message(*pipe, request);
    for (;;) {
        std::optional<std::string> line = read_pipe_message(*pipe);
        if (!line) {
            lines.push_back("<closed>");
            return lines;
        }
        lines.push_back(*line);
        // Only the first letter decides whether a line ends the answer; lines with other letters
        // are collected and reading goes on.
        if (line->starts_with("S") || line->starts_with("D") || line->starts_with("E")) {
            return lines;
        }
    }
}

void wait_until_ready() {
    // The reply has at least one line, so front() is valid. A service that is not listening yet
    // gives "<closed>", which counts as not ready and is asked again.
    while (ask_indexer("S").front().rfind("S\tready", 0) != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace tovimar::testing
