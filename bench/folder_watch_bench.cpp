// The two walks behind a pane's folder watching and its folder size, each against the tool that
// does the same work: `folder_bytes_walk` of a generated tree against `du -s -b -l -x` (apparent
// bytes, links per name, one file system; the totals are checked against the summed sizes that
// `find -xdev -type f` prints, since du also counts the folders' own sizes), and
// `directory_fingerprint` of one large folder against `find DIR -mindepth 1 -maxdepth 1 -printf
// '%s %T@\n'`. Full size: 400,000 entries and 50,000 entries; TOVIMAR_BENCH_SMALL=1 uses 4,000
// and 2,000 so that the run stays a quick check. Warm cache; medians of five rounds.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "pane/directory_fingerprint.h"
#include "platform/folder_bytes_walk.h"
#include "quiet_child.h"
#include "tree_generator.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;
constexpr int kRounds = 5;

bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Gives every file of the tree a size (sparse: nothing is written).
void size_files(const std::string& root) {
    uint64_t i = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        ::truncate(entry.path().c_str(), static_cast<off_t>((++i * 7919) % 65536));
    }
}

uint64_t find_file_total(const std::string& root) {
    const std::string command = "find '" + root + "' -xdev -type f -printf '%s\\n'";
    FILE* pipe = ::popen(command.c_str(), "r");
    uint64_t total = 0;
    unsigned long long size = 0;
    while (pipe && std::fscanf(pipe, "%llu", &size) == 1) total += size;
    if (pipe) ::pclose(pipe);
    return total;
}

void FolderBytesAgainstDu(benchmark::State& state) {
    const size_t count = small_run() ? 4000 : 400000;
    const std::string root = tovimar::bench::make_temp_root("tovimar-bytes");
    if (!tovimar::bench::materialize_tree(tovimar::bench::generate_tree(count), root)) std::abort();
    size_files(root);
    const uint64_t expected = find_file_total(root);
    std::atomic<bool> cancel{false};
    double ours_ms = 0, du_ms = 0;
    uint64_t total = 0;
    for (auto _ : state) {
        tovimar::bench::run_quiet_ms({"du", "-s", "-b", "-l", "-x", root});  // warm the caches
        std::vector<double> ours, du;
        for (int round = 0; round < kRounds; ++round) {
            du.push_back(tovimar::bench::run_quiet_ms({"du", "-s", "-b", "-l", "-x", root}));
            const Clock::time_point start = Clock::now();
            total = tovimar::folder_bytes_walk(root, cancel);
            ours.push_back(ms_since(start));
        }
        ours_ms = median(ours);
        du_ms = median(du);
    }
    std::printf("%zu entries: folder_bytes_walk %.1f ms, du -s -b -l -x %.1f ms\n", count, ours_ms,
                du_ms);
    std::printf("ours / du = %.2f (goal <= 1.0); total %llu, find says %llu: %s\n", ours_ms / du_ms,
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(expected),
                total == expected ? "equal" : "DIFFER");
    state.counters["ours_ms"] = ours_ms;
    state.counters["du_ms"] = du_ms;
    state.counters["ours_per_du"] = ours_ms / du_ms;
    state.counters["total_matches_find"] = total == expected ? 1 : 0;
    if (total != expected) state.SkipWithError("the walk's total differs from find's");
    std::filesystem::remove_all(root);
}
BENCHMARK(FolderBytesAgainstDu)->Iterations(1)->Unit(benchmark::kMillisecond);

void FingerprintAgainstFind(benchmark::State& state) {
    const size_t count = small_run() ? 2000 : 50000;
    const std::string root = tovimar::bench::make_temp_root("tovimar-print");
    for (size_t i = 0; i < count; ++i) {
        const std::string path = root + "/entry-" + std::to_string(i * 7919 % 1000003) + ".dat";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) std::abort();
        ::close(fd);
    }
    const std::vector<std::string> find = {"find",      root, "-mindepth", "1",
                                           "-maxdepth", "1",  "-printf",   "%s %T@\n"};
    double ours_ms = 0, find_ms = 0;
    for (auto _ : state) {
        tovimar::bench::run_quiet_ms(find);
        benchmark::DoNotOptimize(tovimar::directory_fingerprint(root));
        std::vector<double> ours, theirs;
        for (int round = 0; round < kRounds; ++round) {
            theirs.push_back(tovimar::bench::run_quiet_ms(find));
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(tovimar::directory_fingerprint(root));
            ours.push_back(ms_since(start));
        }
        ours_ms = median(ours);
        find_ms = median(theirs);
    }
    std::printf("%zu entries: directory_fingerprint %.1f ms, find -printf %.1f ms\n", count,
                ours_ms, find_ms);
    std::printf("ours / find = %.2f (goal <= 1.0), ours %.1f ms (goal <= 40 ms)\n",
                ours_ms / find_ms, ours_ms);
    state.counters["ours_ms"] = ours_ms;
    state.counters["find_ms"] = find_ms;
    state.counters["ours_per_find"] = ours_ms / find_ms;
    std::filesystem::remove_all(root);
}
BENCHMARK(FingerprintAgainstFind)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
