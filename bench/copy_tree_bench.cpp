// Our copy_tree over a whole tree. With TOVIMAR_COPY_FROM and TOVIMAR_COPY_TO set it copies that
// tree once (bench/copy_tree_vs_cp.sh times it against `cp -r`); otherwise it copies a small
// generated tree.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ops/copy_tree.h"
#include "platform/remove_tree.h"
#include "small_tree.h"

namespace {

namespace fs = std::filesystem;

// Times copy_tree either on a given pair of paths, where the copy is left in place, or on a
// generated tree, where the copy is removed after each round with the clock paused. Registration
// happens in a static initializer so that the environment can set the iteration count.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void CopyTree(benchmark::State& state) {
    const std::string from = env("TOVIMAR_COPY_FROM");
    const std::string to = env("TOVIMAR_COPY_TO");
    if (!from.empty() && !to.empty()) {
        for (auto _ : state) {
            if (const auto copied = tovimar::copy_tree(from, to); !copied) {
                state.SkipWithError(copied.error().message.c_str());
            }
        }
        return;
    }
    const std::string root = tovimar::bench::make_small_tree("copy-bench");
    if (root.empty()) return state.SkipWithError("cannot make the small tree");
    for (auto _ : state) {
        // The copy goes beside "src" under the same root, so the last line of the function removes
        // both.
        if (const auto copied = tovimar::copy_tree(root + "/src", root + "/copy"); !copied) {
            state.SkipWithError(copied.error().message.c_str());
            break;
        }
        state.PauseTiming();
        static_cast<void>(tovimar::remove_path_no_follow(root + "/copy"));
        state.ResumeTiming();
    }
    static_cast<void>(tovimar::remove_path_no_follow(root));
}

const bool registered = [] {
    auto* bench = benchmark::RegisterBenchmark("CopyTree", CopyTree)->Unit(benchmark::kMillisecond);
    // Looks at the source variable alone: with no target set, the generated tree is copied, also
    // just once.
    if (!env("TOVIMAR_COPY_FROM").empty()) bench->Iterations(1);
    return true;
}();

}  // namespace
