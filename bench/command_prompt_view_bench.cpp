// The prompts' per-keystroke work: the command palette's filter and list update over its 64 rows
// for each prefix of a 12-character query, and program-name completion over a PATH folder of
// 10,000 generated executables (500 at the small size) with a 30-entry history. Counters: p99
// in ms and its share of a 16.7 ms frame (goal ≤ 0.12). Then the first listing of that PATH
// against `bash -c 'compgen -c'` on the same PATH (goal ≤ 1.0).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "commands/palette_catalogue.h"
#include "commands/run_command_line.h"
#include "kit/choice_list.h"
#include "offscreen_app.h"
#include "platform/path_executables.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace {

using tovimar::bench::Clock;
using tovimar::bench::ms_since;

constexpr double kFrameMs = 16.7;

size_t program_count() { return std::getenv("TOVIMAR_BENCH_SMALL") ? 500 : 10000; }

double p99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

void PaletteKeystroke(benchmark::State& state) {
    tovimar::bench::offscreen_app();
    tovimar::ChoiceList list("palette-list", 32, 360);
    const std::string query = "copy file url";
    std::vector<double> times;
    for (auto _ : state) {
        for (int round = 0; round < 50; ++round) {
            for (size_t n = 1; n <= 12; ++n) {
                const Clock::time_point start = Clock::now();
                std::vector<tovimar::ChoiceRow> rows;
                for (const tovimar::PaletteEntry& entry : tovimar::filter_palette_entries(
                         tovimar::palette_catalogue(), query.substr(0, n))) {
                    rows.push_back({QString::fromUtf8(entry.label.data(), entry.label.size()),
                                    QString::fromUtf8(entry.shortcut.data(), entry.shortcut.size())});
                }
                list.set_rows(std::move(rows), 0);
                times.push_back(ms_since(start));
            }
        }
    }
    state.counters["p99_ms"] = p99(times);
    state.counters["p99_per_frame"] = p99(times) / kFrameMs;
}
BENCHMARK(PaletteKeystroke)->Iterations(1)->Unit(benchmark::kMillisecond);

void CompletionAndFirstListing(benchmark::State& state) {
    tovimar::testing::TempDir bin;
    for (size_t i = 0; i < program_count(); ++i) {
        const std::string name = "prog" + std::to_string(i * 7919 % 100000);
        bin.write(name, "");
        ::chmod((bin / name).c_str(), 0755);
    }
    std::vector<std::string> history;
    for (int i = 0; i < 30; ++i) tovimar::remember_run_command(history, "prog" + std::to_string(i) + " $@");

    std::vector<double> listing;
    std::vector<double> peer;
    std::vector<double> keystrokes;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            Clock::time_point start = Clock::now();
            const std::vector<std::string> names = tovimar::list_path_executables_in(bin.path());
            listing.push_back(ms_since(start));
            if (names.size() != program_count()) state.SkipWithError("not every program listed");

            tovimar::ProcessSpec spec;
            spec.argv = {"/bin/bash", "-c", "compgen -c"};
            spec.env_set = {{"PATH", bin.path()}};
            start = Clock::now();
            benchmark::DoNotOptimize(tovimar::run_process(spec));
            peer.push_back(ms_since(start));

            const std::string typed = "prog12 ; echo";
            for (size_t n = 1; n <= typed.size(); ++n) {
                start = Clock::now();
                benchmark::DoNotOptimize(tovimar::complete_command_names(typed.substr(0, n), names));
                // The prompt view compares the history with what it shows on every change.
                const std::vector<std::string> shown = history;
                benchmark::DoNotOptimize(shown == history);
                keystrokes.push_back(ms_since(start));
            }
        }
    }
    state.counters["completion_p99_ms"] = p99(keystrokes);
    state.counters["completion_p99_per_frame"] = p99(keystrokes) / kFrameMs;
    state.counters["listing_ms"] = tovimar::bench::median(listing);
    state.counters["compgen_ms"] = tovimar::bench::median(peer);
    state.counters["listing_per_compgen"] =
        tovimar::bench::median(listing) / tovimar::bench::median(peer);
}
BENCHMARK(CompletionAndFirstListing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
