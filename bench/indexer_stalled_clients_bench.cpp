// One name query to the indexer while 1,000 clients hold silent connections and 8 more stall in
// the middle of a request, next to the same query to an idle service: median and worst time of
// each and their ratio. Goal: the busy median within 100 ms. The service is forked over a
// generated tree (2,000 entries with TOVIMAR_BENCH_SMALL, else 100,000).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "search/indexer_client.h"
#include "support/indexer_child.h"
#include "tree_generator.h"

namespace {

using tovimar::SocketStream;
using tovimar::bench::Clock;

constexpr int silent_clients = 1000;
constexpr int stalled_clients = 8;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }
int runs() { return small_run() ? 5 : 50; }

struct Times {
    double median = 0;
    double worst = 0;
};

// What the search popup pays: connect, ask, read every hit up to "D".
Times time_queries(const std::string& scope) {
    std::vector<double> ms;
    for (int run = 0; run < runs(); ++run) {
        const Clock::time_point start = Clock::now();
        std::optional<SocketStream> pipe = tovimar::connect_indexer_pipe();
        if (!pipe || !tovimar::send_query(*pipe, "a", scope, [](const tovimar::IndexHit&) {})) {
            std::abort();
        }
        ms.push_back(tovimar::bench::ms_since(start));
    }
    return {tovimar::bench::median(ms), *std::max_element(ms.begin(), ms.end())};
}

// Connections that say nothing, and ones that announce ten bytes and send three.
std::vector<SocketStream> hold_connections() {
    std::vector<SocketStream> held;
    for (int i = 0; i < silent_clients + stalled_clients; ++i) {
        std::optional<SocketStream> pipe = tovimar::connect_indexer_pipe();
        if (!pipe) std::abort();
        if (i >= silent_clients) {
            (void)pipe->write(std::string("\x0a\x00\x00\x00Q\th", 7));
            (void)pipe->flush();
        }
        held.push_back(std::move(*pipe));
    }
    return held;
}

void QueryWhileClientsStall(benchmark::State& state) {
    tovimar::testing::IndexerSandbox sandbox;
    const std::string root = sandbox.temp() / "tree";
    ::mkdir(root.c_str(), 0755);
    tovimar::bench::materialize_tree(
        tovimar::bench::generate_tree(small_run() ? 2'000 : 100'000), root);
    const pid_t service = sandbox.start({.build = tovimar::testing::walked_build({root})});
    tovimar::testing::wait_until_ready();
    for (auto _ : state) {
        const Times idle = time_queries(root);
        // Measured well inside the stalled clients' deadlines, so all of them are held throughout.
        const std::vector<SocketStream> held = hold_connections();
        const Times busy = time_queries(root);
        std::printf("%-28s %10s %10s\n", "service", "median ms", "worst ms");
        std::printf("%-28s %10.2f %10.2f\n", "idle", idle.median, idle.worst);
        std::printf("%-28s %10.2f %10.2f\n", "1,000 silent + 8 stalled", busy.median, busy.worst);
        std::printf("busy / idle median %.2f; goal: busy median <= 100 ms: %s\n",
                    busy.median / idle.median, busy.median <= 100 ? "met" : "missed");
        state.counters["busy median ms"] = busy.median;
        state.counters["busy / idle"] = busy.median / idle.median;
    }
    tovimar::testing::ask_indexer("X");
    sandbox.wait(service);
}

BENCHMARK(QueryWhileClientsStall)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
