// Our archive jobs. With TOVIMAR_EXTRACT_ARCHIVE + TOVIMAR_EXTRACT_TO, TOVIMAR_COMPRESS_FROM +
// TOVIMAR_COMPRESS_TO or TOVIMAR_OPEN_ZIP set, the matching benchmark runs once on those paths
// (bench/archive_vs_peers.sh times it against bsdtar, unzip and zip); otherwise each runs on a
// small generated tree.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "ops/archive_directory_cache.h"
#include "ops/compress_zip.h"
#include "ops/extract_archive.h"
#include "pane/pane_rows.h"
#include "platform/remove_tree.h"

namespace {

namespace fs = std::filesystem;

// Measures extracting, zipping and opening an archive in a pane, each timed loop working on paths
// from the environment or on a SmallZip built before the loop and removed when the benchmark
// function returns. Output made from the generated tree is deleted between rounds with the clock
// paused, while output at given paths stays where the job put it. The benchmarks are registered by
// a static initializer because their iteration count depends on the environment. An unset variable
// reads as an empty string, so unset and empty take the same path.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// `files` text files in folders of 100, plus one 2 MiB file, zipped by our own job.
struct SmallZip {
    std::string root;
    // Stays empty when the temporary folder cannot be made or the zipping fails.
    std::string zip;
    explicit SmallZip(int files) {
        root = (fs::temp_directory_path() / "tovimar-archive-bench-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, which is why root is a mutable
        // string and is filled before anything else uses it.
        if (!::mkdtemp(root.data())) return;
        std::string bytes(2u << 20, '\0');
        // The product is taken before the shift, and the cast keeps bits 24 to 31: i = 1 gives
        // 0x9E, i = 2 gives 0x3C. A file of zeros would deflate to almost nothing.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        fs::create_directories(root + "/tree");
        // The unnamed stream closes at the end of the statement, so the bytes are flushed before
        // the tree is zipped.
        std::ofstream(root + "/tree/big.bin", std::ios::binary) << bytes;
        for (int i = 0; i < files; ++i) {
            // Integer division picks the folder: file 99 goes to d0, file 100 to d1, and 300 files
            // fill d0 to d2.
            const fs::path folder = fs::path(root) / "tree" / ("d" + std::to_string(i / 100));
            fs::create_directories(folder);
            std::ofstream(folder / ("f" + std::to_string(i) + ".txt")) << "line " << i << "\n";
        }
        // The archive lies beside the tree, not in it, so it cannot become part of its own input.
        zip = root + "/tree.zip";
        if (!tovimar::compress_to_zip({root + "/tree"}, zip)) zip.clear();
    }
    // Takes the tree, the zip and whatever the benchmarks wrote under root, such as "out" and
    // "again.zip".
    ~SmallZip() { static_cast<void>(tovimar::remove_path_no_follow(root)); }
};

void ExtractArchive(benchmark::State& state) {
    std::string archive = env("TOVIMAR_EXTRACT_ARCHIVE");
    std::string to = env("TOVIMAR_EXTRACT_TO");
    std::unique_ptr<SmallZip> small;
    // One variable alone is not enough: if either is empty, both paths are replaced by generated
    // ones.
    if (archive.empty() || to.empty()) {
        small = std::make_unique<SmallZip>(300);
        archive = small->zip;
        to = small->root + "/out";
    }
    for (auto _ : state) {
        if (tovimar::Status done = tovimar::extract_archive(archive, to); !done) {
            state.SkipWithError(done.error().message.c_str());
            break;
        }
        if (small) {
            // Each round has to extract into a folder that does not exist yet, and the removal
            // must not count as extraction time.
            state.PauseTiming();
            static_cast<void>(tovimar::remove_path_no_follow(to));
            state.ResumeTiming();
        }
    }
}

void CompressZip(benchmark::State& state) {
    std::string from = env("TOVIMAR_COMPRESS_FROM");
    std::string to = env("TOVIMAR_COMPRESS_TO");
    std::unique_ptr<SmallZip> small;
    if (from.empty() || to.empty()) {
        small = std::make_unique<SmallZip>(300);
        from = small->root + "/tree";
        to = small->root + "/again.zip";
    }
    for (auto _ : state) {
        if (tovimar::Status done = tovimar::compress_to_zip({from}, to); !done) {
            state.SkipWithError(done.error().message.c_str());
            break;
        }
        if (small) {
            state.PauseTiming();
            // Without this the next round would meet the archive of the last one instead of
            // writing a new file.
            fs::remove(to);
            state.ResumeTiming();
        }
    }
}

// From the open request to the first rows in the pane's model, the listing running on its own
// thread as in the program; then entering a folder must not read the directory again.
void OpenArchivePane(benchmark::State& state) {
    std::string zip = env("TOVIMAR_OPEN_ZIP");
    std::unique_ptr<SmallZip> small;
    if (zip.empty()) {
        small = std::make_unique<SmallZip>(2000);
        zip = small->zip;
    }
    using namespace tovimar;
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_shared<PaneSelection>();
        MidColumnPanel pane = new_mid_column_panel("mid-left", model, {}, {"/"});
        auto results = std::make_shared<Channel<ArchiveListing>>();
        // The job holds its own reference to the channel and passes it on to the listing thread.
        pane.jobs.list_archive = [results](ArchiveListingRequest request) {
            start_archive_listing_thread(std::move(request), results);
        };
        // The cache keeps a running count, so the start value is subtracted below to get the reads
        // of this round alone.
        const size_t reads_before = archive_directory_cache().reads();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        open_archive_in_pane(pane, zip, "");
        // Polls as a pane's owner would: take what has arrived, apply it, rebuild the rows. The
        // archive must yield at least one row, as that is the only way out. The sleep between
        // polls can add 200 microseconds or a little more to the measured time.
        while (pane.listing.rows.empty()) {
            for (ArchiveListing& listing : results->drain()) {
                apply_archive_listing(pane, std::move(listing));
            }
            rebuild_pane_rows(pane);
            if (pane.listing.rows.empty()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start)
                              .count();
        state.PauseTiming();
        const std::string folder = pane.listing.rows.front().path();
        open_archive_in_pane(pane, zip, folder);
        // Waits for the second listing, so its read, if there is one, is finished before the count
        // is taken.
        std::optional<ArchiveListing> inside = results->recv();
        apply_archive_listing(pane, std::move(*inside));
        // Covers both listings: when the first one read the directory, 1 means that entering the
        // folder read nothing more. The counters are overwritten each round, so the last round is
        // the one reported.
        const size_t reads = archive_directory_cache().reads() - reads_before;
        state.counters["first_rows_ms"] = ms;
        state.counters["directory_reads"] = static_cast<double>(reads);
        if (!env("TOVIMAR_OPEN_ZIP").empty()) {
            std::cout << "first rows " << ms << " ms, directory reads " << reads << "\n";
        }
        state.ResumeTiming();
    }
}

// The value is unused; initializing it runs the registration before main.
const bool registered = [] {
    const auto once = [](benchmark::internal::Benchmark* bench, const char* variable) {
        bench->Unit(benchmark::kMillisecond);
        // Given paths are not cleaned between rounds, so a second iteration would run onto the
        // output of the first.
        if (!env(variable).empty()) bench->Iterations(1);
    };
    once(benchmark::RegisterBenchmark("ExtractArchive", ExtractArchive), "TOVIMAR_EXTRACT_ARCHIVE");
    once(benchmark::RegisterBenchmark("CompressZip", CompressZip), "TOVIMAR_COMPRESS_FROM");
    once(benchmark::RegisterBenchmark("OpenArchivePane", OpenArchivePane), "TOVIMAR_OPEN_ZIP");
    return true;
}();

}  // namespace
