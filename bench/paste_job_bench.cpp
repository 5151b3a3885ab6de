// A paste through the workspace's own road: the conflict check, the worker "shell-paste" (size
// walk, plan, copy) and the outcome applied to the state. With TOVIMAR_COPY_FROM and
// TOVIMAR_COPY_TO set it pastes that tree once into that (new) folder, for
// `bench/copy_tree_vs_cp.sh build tmpfs paste`; otherwise a small generated tree.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/remove_tree.h"
#include "small_tree.h"
#include "workspace/clipboard_paste.h"

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Pastes `from` into the folder `into` and waits for the outcome; the status line it left.
std::string paste(const std::string& from, const std::string& into) {
    fs::create_directories(into);
    tovimar::WorkspaceState state;
    tovimar::check_paste_conflicts(state, tovimar::PendingPaste{{from}, into, {}, {}}, false, false,
                                   tovimar::note_now());
    while (tovimar::poll_paste_jobs(state, tovimar::note_now())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state.notes.status_message();
}

void PasteJob(benchmark::State& state) {
    const std::string from = env("TOVIMAR_COPY_FROM");
    const std::string to = env("TOVIMAR_COPY_TO");
    if (!from.empty() && !to.empty()) {
        for (auto _ : state) {
            const std::string said = paste(from, to);
            if (said != "copy finished 1 items") state.SkipWithError(said.c_str());
        }
        return;
    }
    const std::string root = tovimar::bench::make_small_tree("paste-bench");
    if (root.empty()) return state.SkipWithError("cannot make the small tree");
    for (auto _ : state) {
        const std::string said = paste(root + "/src", root + "/into");
        if (said != "copy finished 1 items") {
            state.SkipWithError(said.c_str());
            break;
        }
        state.PauseTiming();
        static_cast<void>(tovimar::remove_path_no_follow(root + "/into"));
        state.ResumeTiming();
    }
    static_cast<void>(tovimar::remove_path_no_follow(root));
}

const bool registered = [] {
    auto* bench = benchmark::RegisterBenchmark("PasteJob", PasteJob)->Unit(benchmark::kMillisecond);
    if (!env("TOVIMAR_COPY_FROM").empty()) bench->Iterations(1);
    return true;
}();

}  // namespace
