// File-table parse rate and resident bytes per indexed name, on an NTFS image and an ext4 loop
// image holding the same generated tree (1,000,000 entries; 2,000 under TOVIMAR_BENCH_SMALL).
// The full-size images are kept in $TOVIMAR_BENCH_DIR (default /var/tmp) between runs.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>

#include "preview/ntfs_reader.h"
#include "search/volume_loader.h"
#include "search/volume_watcher.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "tree_generator.h"

namespace tovimar {
namespace {

using testing::ScratchVolume;

// Tests for presence, so even TOVIMAR_BENCH_SMALL=0 or an empty value picks the small run.
bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Reads the line that starts with "VmRSS:" in /proc/self/status. The kernel gives the value in kB
// and stoull skips the blanks before it and stops at the unit, so "VmRSS:   2048 kB" gives 2048 *
// 1024 = 2,097,152. The result is 0 when no such line can be read.
uint64_t resident_bytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Where the two images lie, or why there are none. An empty why_not means both images are ready;
// the benchmarks test it first and skip with its text otherwise.
struct Images {
    // Held here because dir is a path inside it: the folder has to live as long as the images are
    // used.
    std::unique_ptr<testing::TempDir> temp;  // small runs only
    std::string dir;
    std::string why_not;
    size_t entries = 0;
};

// Makes (or reuses) one image of `type` holding the generated tree.
bool ensure_image(const std::string& dir, const std::string& type, size_t entries) {
    // The marker is written as the last step below, so a folder without it is an unfinished build
    // and is made anew from nothing.
    if (std::ifstream(dir + "/complete")) return true;
    testing::run_argv({"rm", "-rf", dir});
    testing::run_argv({"mkdir", "-p", dir});
    const bool small = entries < 100'000;
    std::vector<std::string> args;
    // An ext4 file system gets its number of inodes when it is made, and each file or folder takes
    // one. The tree's count plus a fifth plus 1000 leaves room: 1,000,000 entries ask for
    // 1,201,000 inodes, 2,000 ask for 3,400.
    if (type == "ext4") args = {"-N", std::to_string(entries + entries / 5 + 1000)};
    // NTFS gets 64 MiB for a small tree and 4 GiB for a full one, ext4 32 MiB and 3 GiB.
    uint64_t bytes =
        type == "ntfs" ? (small ? 64ull << 20 : 4ull << 30) : (small ? 32ull << 20 : 3ull << 30);
    ScratchVolume volume(dir, type, bytes, args);
    if (!volume.ok() || !volume.mount()) return false;
    // The default seed is used for both types, so the two images hold the same names in the same
    // folders.
    auto tree = bench::generate_tree(entries);
    std::fprintf(stderr, "generated %zu entries, mean name length %.1f bytes\n", entries,
                 tree.mean_name_bytes);
    // Unmounting comes before the marker, so that the marker stands for an image whose data has
    // been written out.
    if (!bench::materialize_tree(tree, volume.mount_point()) || !volume.unmount()) return false;
    std::ofstream(dir + "/complete") << entries << "\n";
    return true;
}

// The static is filled on the first call and kept until the process ends, so the benchmarks share
// one set of images. A failure is kept in the same way: later calls give the same why_not and
// nothing is tried again.
const Images& images() {
    static Images images = [] {
        Images made;
        made.entries = small_run() ? 2'000 : 1'000'000;
        made.why_not = testing::ntfs_mount_unavailable_reason();
        if (made.why_not.empty()) made.why_not = testing::loop_mount_unavailable_reason();
        if (!made.why_not.empty()) return made;
        if (small_run()) {
            made.temp = std::make_unique<testing::TempDir>();
            made.dir = made.temp->path();
        } else {
            const char* base = std::getenv("TOVIMAR_BENCH_DIR");
            made.dir = std::string(base ? base : "/var/tmp") + "/tovimar-volume-index-bench";
        }
        // The ext4 image is not tried once the NTFS one has failed. One missing image makes all
        // the benchmarks here skip, since they share why_not.
        if (!ensure_image(made.dir + "/ntfs", "ntfs", made.entries) ||
            !ensure_image(made.dir + "/ext4", "ext4", made.entries)) {
            made.why_not = "could not make the images in " + made.dir;
        }
        return made;
    }();
    return images;
}

std::string ntfs_image() { return images().dir + "/ntfs/volume.img"; }

void BM_ReadFileTable(benchmark::State& state) {
    if (!images().why_not.empty()) return state.SkipWithError(images().why_not.c_str());
    std::atomic<bool> cancel{false};
    size_t slots = 0, in_use = 0;
    for (auto _ : state) {
        auto table = read_ntfs_file_table({ntfs_image(), ""}, cancel);
        if (!table) return state.SkipWithError(table.error().message.c_str());
        slots = table->records.size();
        // Free slots are read as well, so in_use can be smaller than slots; both get their own
        // rate below.
        in_use = std::count_if(table->records.begin(), table->records.end(),
                               [](const MftRecord& r) { return r.in_use; });
        benchmark::DoNotOptimize(table);
    }
    state.counters["slots"] = double(slots);
    state.counters["in_use"] = double(in_use);
    // The count belongs to one iteration; this flag multiplies it by the iterations and divides by
    // the measured time. 1,000,000 slots read in 2 s give 500,000 per second.
    state.counters["records_per_s"] =
        benchmark::Counter(double(slots), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["in_use_per_s"] =
        benchmark::Counter(double(in_use), benchmark::Counter::kIsIterationInvariantRate);
}
// Each repetition reads the whole table once, and the report shows the mean, median and spread of
// the five. Real time also counts waiting for the disk.
BENCHMARK(BM_ReadFileTable)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ParseRecordChunk(benchmark::State& state) {
    if (!images().why_not.empty()) return state.SkipWithError(images().why_not.c_str());
    // 8 MiB of the file table, 64 records past its start.
    std::ifstream in(ntfs_image(), std::ios::binary);
    std::vector<uint8_t> boot(512);
    in.read(reinterpret_cast<char*>(boot.data()), 512);
    // NTFS boot sector fields: bytes 11 and 12 hold the bytes per sector, low byte first, and byte
    // 13 the sectors per cluster. Bytes 0x00 0x02 and 8 give 512 * 8 = 4096. The eight bytes at 48
    // hold the cluster where the file table starts.
    uint64_t cluster = uint64_t(boot[11] | boot[12] << 8) * boot[13];
    uint64_t first = 0;
    std::memcpy(&first, &boot[48], 8);
    std::vector<uint8_t> pristine(8u << 20);
    // The 64 * 1024 bytes skipped are 64 records of 1 KiB.
    in.seekg(static_cast<std::streamoff>(first * cluster + 64 * 1024));
    in.read(reinterpret_cast<char*>(pristine.data()), pristine.size());
    auto layout = detect_file_record_layout(pristine);
    if (!layout) return state.SkipWithError("no file records in the image");
    std::vector<uint8_t> chunk(pristine.size());
    for (auto _ : state) {
        // The copy and the new parser are kept out of the timing. Each iteration needs both, so
        // that neither changed bytes nor records gathered by the one before enter the measurement.
        state.PauseTiming();
        chunk = pristine;
        FileTableParser parser(*layout, cluster, 1u << 20);
        state.ResumeTiming();
        parser.parse_record_chunk(chunk);
        benchmark::DoNotOptimize(parser.take_records());
    }
    // 8 MiB of records of 1 KiB make 8,192 per iteration.
    state.counters["records_per_s"] = benchmark::Counter(
        double(chunk.size() / layout->record_size), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ParseRecordChunk)->Unit(benchmark::kMillisecond);

// Resident bytes per indexed name with the index built, transients freed, the watcher running
// and the (folder, name) table built.
void BM_IndexMemory(benchmark::State& state, const std::string& type) {
    if (!images().why_not.empty()) return state.SkipWithError(images().why_not.c_str());
    ScratchVolume volume(images().dir + "/" + type, type, 0);
    if (!volume.mount()) return state.SkipWithError("cannot mount the image");
    std::atomic<bool> cancel{false};
    for (auto _ : state) {
        ::malloc_trim(0);
        // Read after malloc_trim has handed free heap pages back to the system, so that leftovers
        // of earlier work do not blur the difference to the later reading.
        const uint64_t before = resident_bytes();
        SharedIndex index;
        auto loaded =
            load_volume_index({volume.mount_point(), volume.image(), type == "ntfs"}, cancel);
        if (!loaded) return state.SkipWithError("the volume did not load");
        index.state = IndexState{};
        // The count has to be taken before the next line moves the loaded index away.
        index.state->total_in_use = loaded->in_use_count();
        index.state->volumes.push_back(std::move(*loaded));
        // The result is dropped: the lookup is made for the (folder, name) table, which has to
        // exist before memory is read.
        index.state->volumes[0].find_child(kRootRecord, "");
        auto source = open_change_source(volume.mount_point(), {});
        // Opened before the thread starts, so this early return leaves no running thread behind.
        if (!source) return state.SkipWithError(source.error().message.c_str());
        std::atomic<bool> stop{false};
        // The thread uses index, source and stop by reference, so it must be joined before they go
        // out of scope at the end of the iteration.
        std::thread watcher([&] { follow_volume_changes(index, 0, **source, stop); });
        ::malloc_trim(0);
        const uint64_t after = resident_bytes();
        const double names = double(index.state->total_in_use);
        state.counters["names"] = names;
        // A growth of 120,000,000 bytes over 1,000,000 names gives 120. The next counter divides
        // the index's own memory_bytes instead, without the watcher and the heap's overhead.
        state.counters["rss_bytes_per_name"] = double(after - before) / names;
        state.counters["list_bytes_per_name"] =
            double(index.state->volumes[0].memory_bytes()) / names;
        state.SetLabel(std::string(type) + " (" + (*source)->kind() + ")");
        // The flag is set before the join, as the join waits for the thread to end.
        stop = true;
        watcher.join();
    }
}
BENCHMARK_CAPTURE(BM_IndexMemory, ntfs, std::string("ntfs"))->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(BM_IndexMemory, ext4, std::string("ext4"))->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace tovimar
