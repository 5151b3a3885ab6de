// The overlays' work per keystroke on the UI thread, each prefix of a typed query timed:
// (a) the spotter's filter over what it read when it opened, from a frecency file of 10,000
// entries (the reader keeps its newest 200) and a pane folder of 10,000 entries with 40
// sub-folders of 30; (b) the bulk rename preview of 10,000 selected names, expansion, clash count
// and the list model's reset; (c) the keymap overlay's filter. Counters: p99 in ms and its share
// of a 16.7 ms frame (goals ≤ 0.12 for a and c, ≤ 0.5 for b). The small size uses 500 entries.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "commands/key_map.h"
#include "data/frecency.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "view/model/bulk_rename_preview.h"
#include "view/model/keymap_lines.h"
#include "view/ui/bulk_rename_model.h"
#include "workspace/spotter_candidates.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::ms_since;

constexpr double kFrameMs = 16.7;

size_t entry_count() { return std::getenv("TOVIMAR_BENCH_SMALL") ? 500 : 10000; }

double p99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

void report(benchmark::State& state, const std::vector<double>& times) {
    state.counters["p99_ms"] = p99(times);
    state.counters["p99_per_frame"] = p99(times) / kFrameMs;
}

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}

// Every prefix of `query`, `rounds` times, each timed.
template <typename Step>
std::vector<double> type_prefixes(const std::string& query, int rounds, Step step) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        for (size_t n = 1; n <= query.size(); ++n) {
            const Clock::time_point start = Clock::now();
            step(query.substr(0, n));
            times.push_back(ms_since(start));
        }
    }
    return times;
}

void SpotterKeystroke(benchmark::State& state) {
    tovimar::testing::TempDataDir data;
    const size_t count = entry_count();
    std::string frecency = "[";
    for (size_t i = 0; i < count; ++i) {
        if (i) frecency += ",";
        frecency += R"({"path": "/srv/projects/area)" + std::to_string(i % 97) + "/folder" +
                    std::to_string(i) + R"(", "visits": )" + std::to_string(i % 13 + 1) +
                    R"(, "last_unix": )" + std::to_string(1700000000 + i) + "}";
    }
    data.write("frecency.json", frecency + "]");
    tovimar::testing::TempDir pane;
    for (size_t i = 0; i < 40; ++i) {
        for (size_t j = 0; j < 30; ++j) {
            pane.write("sub" + std::to_string(i) + "/item" + std::to_string(j) + ".txt", "");
        }
    }
    for (size_t i = 40; i < count; ++i) pane.write("entry" + std::to_string(i) + ".dat", "");
    const tovimar::SpotterSource source = tovimar::read_spotter_source(pane.path(), true, true);
    std::vector<double> times;
    for (auto _ : state) {
        times = type_prefixes("folder12item3", 20, [&](const std::string& query) {
            benchmark::DoNotOptimize(tovimar::build_spotter_candidates(source, query, 1800000000));
        });
    }
    report(state, times);
}
BENCHMARK(SpotterKeystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

void BulkRenameKeystroke(benchmark::State& state) {
    app();
    std::vector<std::string> paths;
    for (size_t i = 0; i < entry_count(); ++i) {
        paths.push_back("/srv/photos/IMG_" + std::to_string(10000 + i) + ".jpg");
    }
    QListView list;
    tovimar::BulkRenameModel model;
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.resize(700, 300);
    std::vector<double> times;
    for (auto _ : state) {
        times = type_prefixes("holiday_{index:04}.{ext}", 3, [&](const std::string& text) {
            std::vector<std::string> names = tovimar::bulk_rename_names(paths);
            tovimar::BulkRenamePreview preview = tovimar::bulk_rename_preview(names, text);
            model.replace(std::move(names), std::move(preview));
        });
    }
    report(state, times);
}
BENCHMARK(BulkRenameKeystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

void KeymapKeystroke(benchmark::State& state) {
    const tovimar::KeyMap key_map = tovimar::build_key_map(tovimar::builtin_key_hints());
    const tovimar::YaziKeysByCommand yazi =
        tovimar::yazi_keys_by_command(tovimar::builtin_key_hints());
    std::vector<double> times;
    for (auto _ : state) {
        times = type_prefixes("move to recycle bin", 50, [&](const std::string& query) {
            benchmark::DoNotOptimize(tovimar::keymap_lines(key_map, yazi, 0, 0, query));
        });
    }
    report(state, times);
}
BENCHMARK(KeymapKeystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
