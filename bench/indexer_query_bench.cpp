// Name queries answered by the running indexer next to plocate and fd on the same tree: hit
// counts, p50 and p95 per needle, and the ratios. bench/indexer_vs_plocate.sh runs it at full size
// against `tovimar --indexer` on a loop-mounted 1,000,000-entry tree (TOVIMAR_INDEXER_BENCH_ROOT,
// _DB, _EXE); TOVIMAR_INDEXER_BENCH_TREE makes that tree. Without them it serves a 2,000-entry
// tree from a forked service of its own.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "quiet_child.h"
#include "search/indexer_client.h"
#include "support/indexer_child.h"
#include "tree_generator.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Needle {
    const char* label;
    const char* text;  // hits on the full-size tree, case ignored, in the comment
};
constexpr Needle kNeedles[] = {
    {"rare", "qz7x"},           // 4
    {"~1,000", "a_."},          // 1,042
    {">=50,000", "__"},         // 102,431, so every tool stops at 50,000
    {"one char", "e"},          // 295,001
    {"non-ASCII", "\xc3\xa9"},  // é, 14,474
};

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }
// TOVIMAR_INDEXER_BENCH_ONLY names one needle's label, to time it alone while tuning.
bool chosen(const Needle& needle) {
    const std::string only = env("TOVIMAR_INDEXER_BENCH_ONLY");
    return only.empty() || only == needle.label;
}
size_t tree_entries() { return small_run() ? 2'000 : 1'000'000; }
// Timed runs per needle: ours and plocate, and fd (slow on the full tree).
int warm_runs() { return small_run() ? 3 : 30; }
int fd_runs() { return small_run() ? 2 : 10; }

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Nearest rank.
double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(fraction * double(values.size())));
    return values[std::max<size_t>(rank, 1) - 1];
}

struct Timings {
    std::vector<double> ms;
    long hits = -1;  // -1: the tool could not run
    double p50() const { return ms.empty() ? NAN : percentile(ms, 0.50); }
    double p95() const { return ms.empty() ? NAN : percentile(ms, 0.95); }
};

// What the window pays for one query: connect, ask, read every hit up to "D".
std::optional<double> our_query_ms(const std::string& needle, const std::string& scope,
                                   long& hits) {
    const Clock::time_point start = Clock::now();
    std::optional<tovimar::SocketStream> pipe = tovimar::connect_indexer_pipe();
    if (!pipe) return std::nullopt;
    if (!tovimar::write_pipe_message(*pipe, tovimar::query_request(needle, scope))) {
        return std::nullopt;
    }
    long count = 0;
    if (!tovimar::read_query_answer(*pipe, [&](const tovimar::IndexHit&) { ++count; })) {
        return std::nullopt;
    }
    const double ms = ms_since(start);
    hits = count;
    return ms;
}

Timings time_ours(const std::string& needle, const std::string& scope) {
    Timings t;
    long hits = 0;
    if (!our_query_ms(needle, scope, hits)) return t;  // warm-up
    for (int run = 0; run < warm_runs(); ++run) {
        if (std::optional<double> ms = our_query_ms(needle, scope, hits)) t.ms.push_back(*ms);
    }
    t.hits = hits;
    return t;
}

// Lines a program prints; -1 when it cannot run.
long output_lines(const std::vector<std::string>& argv) {
    tovimar::RunOptions options;
    options.max_output_bytes = 256u << 20;
    auto ran = tovimar::run_process({argv}, options);
    if (!ran || ran->exit_code > 1) return -1;  // plocate ends with 1 when nothing matched
    return static_cast<long>(std::count(ran->out.begin(), ran->out.end(), '\n'));
}

Timings time_program(const std::vector<std::string>& argv, int runs) {
    Timings t;
    t.hits = output_lines(argv);  // also the warm-up
    if (t.hits < 0) return t;
    for (int run = 0; run < runs; ++run) t.ms.push_back(tovimar::bench::run_quiet_ms(argv));
    return t;
}

// The hit count from the console's last line ("{n} hits in {dur}").
long console_hits(const std::string& exe, const std::string& needle) {
    auto ran = tovimar::run_process({{exe, "--index-query", needle}});
    if (!ran) return -1;
    std::string out = ran->out;
    if (!out.empty() && out.back() == '\n') out.pop_back();
    const size_t line = out.rfind('\n');
    return std::atol(out.c_str() + (line == std::string::npos ? 0 : line + 1));
}

struct Setup {
    std::string root;
    std::string db;               // empty: no plocate column
    std::string db_every_volume;  // plocate over every volume the index holds; empty: none
    std::string exe;              // empty: no console row
    std::unique_ptr<tovimar::testing::IndexerSandbox> sandbox;  // own service (small run)
    pid_t service = -1;
};

// A generated tree in a temp folder with a forked service over it and, when updatedb is
// installed, a plocate database of it.
void start_own_service(Setup& setup) {
    setup.sandbox = std::make_unique<tovimar::testing::IndexerSandbox>();
    setup.root = setup.sandbox->temp() / "tree";
    ::mkdir(setup.root.c_str(), 0755);
    tovimar::bench::materialize_tree(tovimar::bench::generate_tree(tree_entries()), setup.root);
    setup.service = setup.sandbox->start({.build = tovimar::testing::walked_build({setup.root})});
    tovimar::testing::wait_until_ready();
    const std::string db = setup.sandbox->temp() / "plocate.db";
    auto made =
        tovimar::run_process({{"updatedb", "-l", "no", "-U", setup.root, "-o", db, "--prunepaths",
                               "", "--prunefs", "", "--prune-bind-mounts", "no"}});
    if (made && made->exit_code == 0) setup.db = db;
}

// Whole processes, `tovimar --index-query` and plocate taking turns run by run, so that both
// meet the same moments of a loaded machine. The console asks every volume, so the goal is met
// against a plocate database of every volume the index holds; the tree-only database is shown too.
void print_whole_processes(const Setup& setup) {
    const int runs = small_run() ? 3 : 9;
    const bool every = !setup.db_every_volume.empty();
    std::printf("\nwhole process, %d alternating runs (every volume for ours):\n", runs);
    std::printf("%-10s %7s %7s | %9s %9s %9s | %9s %9s | %s\n", "needle", "hits", "pl hits",
                "ours p50", "pl tree", "pl every", "ours/tree", "ours/every", "goal");
    for (const Needle& needle : kNeedles) {
        if (!chosen(needle)) continue;
        const auto plocate_argv = [&](const std::string& db) {
            return std::vector<std::string>{"plocate", "-d", db,      "-b",
                                            "-i",      "-l", "50000", needle.text};
        };
        const std::vector<std::string> ours_argv = {setup.exe, "--index-query", needle.text};
        Timings ours, tree, all;
        for (int run = 0; run < runs; ++run) {
            ours.ms.push_back(tovimar::bench::run_quiet_ms(ours_argv));
            if (!setup.db.empty()) {
                tree.ms.push_back(tovimar::bench::run_quiet_ms(plocate_argv(setup.db)));
            }
            if (every) {
                all.ms.push_back(tovimar::bench::run_quiet_ms(plocate_argv(setup.db_every_volume)));
            }
        }
        const double vs_tree = ours.p50() / tree.p50();
        const double vs_every = ours.p50() / all.p50();
        const double goal_ratio = every ? vs_every : vs_tree;
        std::printf("%-10s %7ld %7ld | %9.2f %9.2f %9.2f | %9.3f %9.3f | %s\n", needle.label,
                    console_hits(setup.exe, needle.text),
                    every ? output_lines(plocate_argv(setup.db_every_volume)) : -1L, ours.p50(),
                    tree.p50(), all.p50(), vs_tree, vs_every, goal_ratio <= 1.0 ? "met" : "missed");
    }
    std::printf("goal: ours / plocate over the same volumes <= 1.0\n");
}

void IndexerQueries(benchmark::State& state) {
    Setup setup{.root = env("TOVIMAR_INDEXER_BENCH_ROOT"),
                .db = env("TOVIMAR_INDEXER_BENCH_DB"),
                .db_every_volume = env("TOVIMAR_INDEXER_BENCH_DB_ALL"),
                .exe = env("TOVIMAR_INDEXER_BENCH_EXE")};
    if (setup.root.empty()) start_own_service(setup);
    const bool have_fd = tovimar::find_on_path("fdfind").has_value();
    for (auto _ : state) {
        double load[3] = {0, 0, 0};
        (void)::getloadavg(load, 3);
        std::printf("cores %ld, load average %.2f %.2f %.2f\n", ::sysconf(_SC_NPROCESSORS_ONLN),
                    load[0], load[1], load[2]);
        std::printf("%-10s %7s %7s %7s | %8s %8s | %8s %8s | %8s %8s | %8s %8s | %s\n", "needle",
                    "ours", "plocate", "fd", "ours p50", "p95", "ploc p50", "p95", "fd p50", "p95",
                    "ours/pl", "fd/ours", "goal");
        for (const Needle& needle : kNeedles) {
            if (!chosen(needle)) continue;
            const Timings ours = time_ours(needle.text, setup.root);
            Timings plocate, fd;
            if (!setup.db.empty()) {
                plocate = time_program(
                    {"plocate", "-d", setup.db, "-b", "-i", "-l", "50000", needle.text},
                    warm_runs());
            }
            if (have_fd) {
                fd = time_program({"fdfind", "-HI", "-F", "-i", "--max-results", "50000", "--",
                                   needle.text, setup.root},
                                  fd_runs());
            }
            const double vs_plocate = ours.p50() / plocate.p50();
            const double fd_factor = fd.p50() / ours.p50();
            const bool met = vs_plocate <= 0.5 && fd_factor >= 10;
            std::printf(
                "%-10s %7ld %7ld %7ld | %8.2f %8.2f | %8.2f %8.2f | %8.2f %8.2f | %8.3f %8.1f | "
                "%s\n",
                needle.label, ours.hits, plocate.hits, fd.hits, ours.p50(), ours.p95(),
                plocate.p50(), plocate.p95(), fd.p50(), fd.p95(), vs_plocate, fd_factor,
                met ? "met" : "missed");
            state.counters[std::string(needle.label) + " ours p50 ms"] = ours.p50();
        }
        if (!setup.exe.empty()) print_whole_processes(setup);
        std::printf(
            "times in ms; ours/pl = ours p50 / plocate p50 (goal <= 0.5), fd/ours = fd p50 /"
            " ours p50 (goal >= 10)\n");
    }
    if (setup.sandbox) {
        tovimar::testing::ask_indexer("X");
        setup.sandbox->wait(setup.service);
    }
}

void MakeTree(benchmark::State& state) {
    const auto tree = tovimar::bench::generate_tree(tree_entries());
    for (auto _ : state) {
        if (!tovimar::bench::materialize_tree(tree, env("TOVIMAR_INDEXER_BENCH_TREE"))) {
            state.SkipWithError("could not make the tree");
        }
    }
    state.counters["entries"] = double(tree.entries.size());
}

const bool registered = [] {
    if (!env("TOVIMAR_INDEXER_BENCH_TREE").empty()) {
        benchmark::RegisterBenchmark("MakeTree", MakeTree)->Iterations(1)->Unit(benchmark::kSecond);
    } else {
        benchmark::RegisterBenchmark("IndexerQueries", IndexerQueries)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
