#pragma once
// How a client starts the indexer when none answers: directly when it already runs as root or
// when nothing needs root (every NTFS source readable, or no NTFS volume); through pkexec when
// pkexec and a display exist; else unelevated, indexing what the user may read.

#include <optional>
#include <string>
#include <vector>

namespace tovimar {

enum class IndexerStartRoute { AsRoot, Unelevated, Pkexec };

struct IndexerStartFacts {
    bool root = false;
    bool raw_reads_blocked = false;  // some NTFS volume's source cannot be read by us
    bool pkexec_found = false;
    bool display = false;
};

IndexerStartRoute choose_indexer_start(const IndexerStartFacts& facts);

// The facts of this process and machine; `pkexec` receives pkexec's path when found.
IndexerStartFacts current_indexer_start_facts(std::optional<std::string>& pkexec);

// `<exe> --indexer`, or `<pkexec> env XDG_RUNTIME_DIR=<dir> <exe> --indexer` so that the root
// service finds the user's runtime folder (pkexec clears the environment).
std::vector<std::string> indexer_start_argv(IndexerStartRoute route, const std::string& exe,
                                            const std::string& pkexec,
                                            const std::optional<std::string>& xdg_runtime_dir);

}  // namespace tovimar
