/*
 * Decides with which rights the indexer is launched and spells out its command line. The facts
 * about this process and machine are gathered first, the route is chosen from those facts alone,
 * and the argument list follows from the route. The pkexec path found while gathering is needed
 * again for that list.
 */
#include "search/indexer_start.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/elevation.h"
#include "platform/process.h"
#include "search/index_volumes.h"

namespace tovimar {
IndexerStartRoute choose_indexer_start(const IndexerStartFacts& facts) {
    if (facts.root) return IndexerStartRoute::AsRoot;
    if (!facts.raw_reads_blocked) return IndexerStartRoute::Unelevated;
    if (facts.pkexec_found && facts.display) return IndexerStartRoute::Pkexec;
    return IndexerStartRoute::Unelevated;
}

IndexerStartFacts current_indexer_start_facts(std::optional<std::string>& pkexec) {
    IndexerStartFacts facts;
    facts.root = ::geteuid() == 0;
    if (facts.root) return facts;
    for (const VolumeToIndex& volume : list_index_volumes()) {
        // AT_EACCESS tests with the effective user id, as opening the source would. One blocked
        // NTFS volume is enough, and a source that is missing counts as blocked too, since any
        // failure of the call does.
        if (volume.ntfs && ::faccessat(AT_FDCWD, volume.source.c_str(), R_OK, AT_EACCESS) != 0) {
            facts.raw_reads_blocked = true;
        }
    }
    pkexec = find_on_path("pkexec");
    facts.pkexec_found = pkexec.has_value();
    facts.display = display_available();
    return facts;
}

std::vector<std::string> indexer_start_argv(IndexerStartRoute route, const std::string& exe,
                                            const std::string& pkexec,
                                            const std::optional<std::string>& xdg_runtime_dir) {
    if (route != IndexerStartRoute::Pkexec) return {exe, "--indexer"};
    std::vector<std::string> argv = {pkexec, "env"};
    if (xdg_runtime_dir) argv.push_back("XDG_RUNTIME_DIR=" + *xdg_runtime_dir);
    argv.push_back(exe);
    argv.push_back("--indexer");
    return argv;
}

}  // namespace tovimar
