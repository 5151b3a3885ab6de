// Reading a full desktop trash (10,000 items, a tenth of them folders; 200 at the small size)
// against `trash-list` reading the same trash. Counters: our and the peer's median in ms, and
// ours ÷ trash-list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_timing.h"
#include "platform/xdg_trash.h"
#include "support/scoped_env.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using tovimar::bench::Clock;
using tovimar::bench::median;
using tovimar::bench::ms_since;

// Fills a temporary home trash on disk, then reads it in turns through list_xdg_trash in this
// process and through a `trash-list` child, five rounds of each. HOME and XDG_DATA_HOME are set
// before the child starts, so that both sides look at the same folder. The item count is asked for
// when filling and again when checking a listing, so it has to stay the same for the whole run.
size_t item_count() { return std::getenv("TOVIMAR_BENCH_SMALL") ? 200 : 10000; }

void write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A home trash of `n` items made the way trash-cli writes them.
void fill_trash(const std::string& trash, const std::string& origin, size_t n) {
    // Item 10 becomes a folder "item 10" holding f0 to f4, item 11 a file "item 11.txt". The name
    // on disk keeps its space, while the Path line has it percent-encoded, as in "item%2011.txt".
    for (size_t i = 0; i < n; ++i) {
        const std::string name = "item " + std::to_string(i) + (i % 10 == 0 ? "" : ".txt");
        write(trash + "/info/" + name + ".trashinfo",
              "[Trash Info]\nPath=" + origin + "/item%20" + std::to_string(i) +
                  (i % 10 == 0 ? "" : ".txt") + "\nDeletionDate=2024-01-02T03:04:05\n");
        if (i % 10 == 0) {
            for (int f = 0; f < 5; ++f) write(trash + "/files/" + name + "/f" + std::to_string(f), "x");
        } else {
            // Sizes run from 0 to 96 bytes: item 96 gets 96, item 97 none at all.
            write(trash + "/files/" + name, std::string(i % 97, 'x'));
        }
    }
}

void ListingAgainstTrashList(benchmark::State& state) {
    tovimar::testing::TempDir root;
    tovimar::testing::ScopedEnv env;
    env.set("HOME", root / "home").set("XDG_DATA_HOME", root / "data");
    const std::string trash = root / "data/Trash";
    fill_trash(trash, root / "origin", item_count());
    const std::vector<tovimar::XdgTrashFolder> folders = {{trash, "/", true}};

    std::vector<double> ours;
    std::vector<double> peer;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            Clock::time_point start = Clock::now();
            const auto items = tovimar::list_xdg_trash(folders);
            ours.push_back(ms_since(start));
            // A listing that lost items would have done less work and looked faster, so a wrong
            // count is reported as an error.
            if (items.size() != item_count()) state.SkipWithError("not every item listed");
            start = Clock::now();
            benchmark::DoNotOptimize(tovimar::testing::capture_argv({"trash-list"}));
            peer.push_back(ms_since(start));
        }
    }
    state.counters["ours_ms"] = median(ours);
    state.counters["trash_list_ms"] = median(peer);
    state.counters["ours_per_trash_list"] = median(ours) / median(peer);
}
BENCHMARK(ListingAgainstTrashList)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
