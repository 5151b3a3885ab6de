#pragma once
// The indexer service (`tovimar --indexer`): builds the name index, then answers status and name
// queries on <runtime folder>/indexer.sock for the user who started it (and root) only. One
// thread serves every client, each held to read and write deadlines, so a client that stalls
// delays no other; a user holds a bounded number of connections. One service
// per user: a second one finds the lock taken and ends at once.

#include <chrono>
#include <cstdint>

#include "app/idle_watchdog.h"
#include "search/index_build.h"

namespace tovimar {

inline constexpr int indexer_exit_done = 0;
inline constexpr int indexer_exit_nothing_indexed = 3;
inline constexpr int indexer_exit_no_socket = 4;
inline constexpr int indexer_exit_unsafe_folder = 6;

// Open connections one user may hold; the next is refused with "E\ttoo many connections from
// this user". Each costs a descriptor and a few bytes, never a thread.
inline constexpr size_t indexer_connections_per_user = 2048;

struct IndexerServiceConfig {
    IndexBuildHooks build;  // default: every indexed volume of this machine
    // A client sends its request right after connecting: one silent this long is dropped.
    std::chrono::milliseconds first_request_limit = std::chrono::seconds(10);
    std::chrono::milliseconds watchdog_period = std::chrono::seconds(30);
    uint64_t idle_limit_seconds = indexer_idle_limit_seconds;
};

// Returns 6 when the runtime folder is unsafe and 0 when another service holds the lock, before
// anything starts. Afterwards the process ends from inside, from whichever thread decides it:
// 0 after "X" or when idle, 3 when nothing could be indexed, 4 when the socket cannot be made.
int run_indexer_service(const IndexerServiceConfig& config = {});

}  // namespace tovimar
