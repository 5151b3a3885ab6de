// The disk-usage scan's two ways of reading a drive: the eight-worker folder walk of the folder
// in $TOVIMAR_DISK_BENCH_ROOT, and the NTFS file table of the image in
// $TOVIMAR_DISK_BENCH_NTFS_IMAGE turned into the size tree. Without them (and under
// TOVIMAR_BENCH_SMALL) the walk runs over a small generated tree and the table row is skipped.
// With $TOVIMAR_DISK_BENCH_MAKE set, the 1,000,000-entry generated tree is first made in that root
// (once: a ".complete" file marks it done).
// bench/disk_usage_vs_peers.sh runs them against du, ncdu and gdu.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>

#include "preview/disk_tree.h"
#include "preview/disk_tree_walk.h"
#include "preview/ntfs_reader.h"
#include "support/temp_dir.h"
#include "tree_generator.h"

namespace tovimar {
namespace {

const char* env(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

const std::string& walk_root() {
    static std::unique_ptr<testing::TempDir> temp;
    static const std::string root = [] {
        if (const char* given = env("TOVIMAR_DISK_BENCH_ROOT")) {
            const std::string done = std::string(given) + "/.complete";
            if (env("TOVIMAR_DISK_BENCH_MAKE") && ::access(done.c_str(), F_OK) != 0) {
                if (!bench::materialize_tree(bench::generate_tree(1'000'000), given)) std::abort();
                ::close(::open(done.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            }
            return std::string(given);
        }
        temp = std::make_unique<testing::TempDir>();
        if (!bench::materialize_tree(bench::generate_tree(2'000), temp->path())) std::abort();
        return temp->path();
    }();
    return root;
}

void BM_DiskWalk(benchmark::State& state) {
    const std::atomic<bool> cancel{false};
    DiskScanResult last;
    size_t trees = 0;
    for (auto _ : state) {
        walk_drive_folders(walk_root(), cancel, [&](DiskScanResult r) {
            last = std::move(r);
            ++trees;
        });
    }
    state.counters["trees"] = double(trees);
    state.counters["files"] = double(last.files);
    state.counters["folders"] = double(last.folders);
    state.counters["bytes"] = double(last.tree.size);
}
BENCHMARK(BM_DiskWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DiskFileTable(benchmark::State& state) {
    const char* image = env("TOVIMAR_DISK_BENCH_NTFS_IMAGE");
    if (image == nullptr) return state.SkipWithError("TOVIMAR_DISK_BENCH_NTFS_IMAGE not set");
    const std::atomic<bool> cancel{false};
    DiskScanResult last;
    for (auto _ : state) {
        auto table = read_ntfs_file_table({image, ""}, cancel);
        if (!table) return state.SkipWithError(table.error().message.c_str());
        last = build_disk_tree_from_records(table->records, "/");
    }
    state.counters["files"] = double(last.files);
    state.counters["folders"] = double(last.folders);
}
BENCHMARK(BM_DiskFileTable)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tovimar
