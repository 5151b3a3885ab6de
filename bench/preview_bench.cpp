// Preview costs against the bare tools. Full size: the first screen of a 1 MiB and a 1 GiB text
// (page cache dropped and warm) beside `head -n 80`; the summary and page estimate of a
// 100,000-page PDF and its first and last page rendered through render_pdf_page and by bare
// pdftoppm; frames at 00:00:01 and 09:59:00 of a 10-hour 64x64 video through grab_video_frame and
// by bare ffmpeg; and the peak memory growth of summarising 2 GiB files.
// TOVIMAR_BENCH_SMALL=1 shrinks every size so that the run stays a quick check.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "preview/media_preview_path.h"
#include "preview/media_render.h"
#include "preview/office_summary.h"
#include "preview/pdf_summary.h"
#include "preview/preview_limits.h"
#include "preview/text_preview.h"
#include "quiet_child.h"
#include "support/preview_fixture_files.h"
#include "support/temp_data_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Used wherever a round count isn't passed in. It is odd, so the median is one real sample: the
// third of five after sorting.
constexpr int kRounds = 5;
constexpr int kTextRounds = 15;  // reads of 64 KiB: short enough that noise needs more runs

// Only the presence of the variable counts: TOVIMAR_BENCH_SMALL=0 or an empty value also selects
// the small sizes.
bool small_run() { return std::getenv("TOVIMAR_BENCH_SMALL") != nullptr; }

// Takes its own copy, so sorting leaves the caller's samples in the order they were measured. The
// vector must not be empty, since index 0 would then be out of range. Fifteen samples give index
// 7, the exact middle; an even count gives the upper of the two middle values.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double time_ms(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `before` runs ahead of every round but outside the timed part, so its cost never enters the
// samples.
double median_ms(const std::function<void()>& before, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        before();
        times.push_back(time_ms(work));
    }
    return median(times);
}

// Callers unpack this with structured bindings, which go by position. Swapping the two fields
// would silently invert every printed ratio.
struct PairedMs {
    double ours;
    double theirs;
};

// Medians of the two, run in turn with `before` ahead of each, so that a change in the machine's
// load meets both alike.
PairedMs paired_median_ms(int rounds, const std::function<void()>& before,
                          const std::function<void()>& ours, const std::function<void()>& theirs) {
    std::vector<double> a, b;
    // `before` runs twice per round because the first run changes what the second would find:
    // pages in the page cache, or an output file already written. `rounds` must be at least 1, as
    // median needs a sample.
    for (int i = 0; i < rounds; ++i) {
        before();
        a.push_back(time_ms(ours));
        before();
        b.push_back(time_ms(theirs));
    }
    return {median(a), median(b)};
}

// The sync has to come before the advice, because POSIX_FADV_DONTNEED doesn't discard dirty pages
// and a freshly written file would otherwise stay cached. A length of 0 means up to the end of the
// file. If the file can't be opened, the cache is left as it was and nothing is reported.
void drop_page_cache(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

std::string make_text_file(const std::string& path, uint64_t bytes) {
    std::string chunk;
    for (int line = 0; chunk.size() < (1u << 20); ++line) {
        chunk += "line " + std::to_string(line) + " of a text file that fills a screen\n";
    }
    // The last line added usually runs past 1 MiB, so the chunk is cut to exactly that size. The
    // write loop below then lands on whole MiB: 1 GiB takes 1024 writes, while a size that isn't a
    // multiple of 1 MiB would be rounded up.
    chunk.resize(1u << 20);
    std::ofstream out(path, std::ios::binary);
    for (uint64_t written = 0; written < bytes; written += chunk.size()) out << chunk;
    return path;
}

// text_preview plus the split into the first page of lines.
size_t first_screen(const std::string& path) {
    const auto preview = tovimar::text_preview(path);
    if (!preview) return 0;
    size_t lines = 0;
    // Each pass moves `pos` just past the next newline, or to the end of the text when none is
    // left, so a last line without a newline still counts. "a\nb" moves `pos` from 0 to 2 to 3 and
    // gives 2 lines; "a\n" gives 1.
    for (size_t pos = 0; lines < tovimar::kTextPageLines && pos < preview->text.size(); ++lines) {
        const size_t end = preview->text.find('\n', pos);
        pos = end == std::string::npos ? preview->text.size() : end + 1;
    }
    return lines;
}

void FirstScreenOfText(benchmark::State& state) {
    const tovimar::testing::TempDir dir;
    const uint64_t big_size = small_run() ? 16ull << 20 : 1ull << 30;
    const std::string small = make_text_file(dir / "small.txt", 1u << 20);
    const std::string big = make_text_file(dir / "big.txt", big_size);
    const std::string other = make_text_file(dir / "other.txt", 1u << 20);
    for (auto _ : state) {
        std::printf("first screen of text (text_preview + 80 lines) beside head -n 80:\n");
        // First index: 0 is the 1 MiB file, 1 the big one. Second index: 0 is warm, 1 is cold.
        double ours[2][2], head[2][2];
        const std::string files[2] = {small, big};
        for (int f = 0; f < 2; ++f) {
            // Warm goes first, so those rounds run before drop_page_cache has touched this file.
            for (int cold = 0; cold < 2; ++cold) {
                // The one-entry text cache is moved to another file first, so every call reads.
                const auto before = [&] {
                    first_screen(other);
                    // Only the measured file is dropped, and it is dropped again before head runs,
                    // so head can't profit from the pages that our read has just brought in.
                    if (cold) drop_page_cache(files[f]);
                };
                const auto [mine, theirs] = paired_median_ms(
                    kTextRounds, before, [&] { benchmark::DoNotOptimize(first_screen(files[f])); },
                    [&] {
                        // The whole call is timed, so starting the head process is part of its
                        // figure, while ours runs inside this process.
                        tovimar::bench::run_quiet_ms({"head", "-n", "80", files[f]});
                    });
                ours[f][cold] = mine;
                head[f][cold] = theirs;
                std::printf("  %-9s %-5s ours %7.3f ms   head %7.3f ms\n",
                            f ? (small_run() ? "16 MiB" : "1 GiB") : "1 MiB",
                            cold ? "cold" : "warm", ours[f][cold], head[f][cold]);
            }
        }
        const double worst = std::max({ours[0][0], ours[0][1], ours[1][0], ours[1][1]});
        // Big against small is compared warm with warm and cold with cold, and the worse ratio is
        // kept. Warm 0.20 to 0.22 ms is 1.1 and cold 1.0 to 1.3 ms is 1.3, so 1.3 is reported.
        const double size_ratio = std::max(ours[1][0] / ours[0][0], ours[1][1] / ours[0][1]);
        std::printf("  slowest %.3f ms (goal <= 50 ms); big / 1 MiB %.2f (goal <= 1.2)\n", worst,
                    size_ratio);
        state.counters["slowest_ms"] = worst;
        state.counters["big_per_small"] = size_ratio;
    }
}

// Our render against the bare tool with the same arguments (`bare_argv` writes `bare_output`),
// both starting without their output file.
PairedMs render_against_bare(const std::string& cache, const std::function<void()>& render,
                             const std::vector<std::string>& bare_argv,
                             const std::string& bare_output) {
    return paired_median_ms(
        kRounds,
        [&] {
            // Without this, a picture left by one round would still be there in the next. Removing
            // a file that doesn't exist is no error for fs::remove, so the first round needs no
            // special case.
            fs::remove(cache);
            fs::remove(bare_output);
        },
        render, [&] { tovimar::bench::run_quiet_ms(bare_argv); });
}

// Generated files in a temp folder, and a Data folder of their own for the render cache.
class RenderFixtures {
public:
    // The executable path is overridden before any cache path is asked for, so rendered pictures
    // go to the temporary Data folder. The override belongs to the process and not to this object:
    // with two of these alive, the first one destroyed would clear it for both.
    RenderFixtures(const std::string& option, uint32_t value) {
        tovimar::override_exe_path_for_tests(data_.exe_dir() + "/tovimar");
        tovimar::testing::write_preview_fixtures(
            dir_.path(), {"--video-seconds", "0", option, std::to_string(value)});
    }
    ~RenderFixtures() { tovimar::clear_exe_path_override(); }
    // Only builds a path. The file need not exist, which is how the callers name the outputs of
    // the bare tools.
    std::string operator/(const std::string& name) const { return dir_ / name; }

private:
    // Both folders are ready before the constructor's body uses them, and they outlive the
    // destructor's body, so the override is cleared before the folder it points into goes away.
    tovimar::testing::TempDataDir data_;
    tovimar::testing::TempDir dir_;
};

void PdfPages(benchmark::State& state) {
    const uint32_t pages = small_run() ? 1000 : 100000;
    // Built ahead of the state loop, so generating the PDF isn't part of the benchmark's own time.
    const RenderFixtures dir("--many-pages", pages);
    const std::string pdf = dir / "many-pages.pdf";
    for (auto _ : state) {
        std::optional<uint32_t> estimate;
        const double summary = median_ms(
            [] {},
            [&] {
                benchmark::DoNotOptimize(tovimar::pdf_preview_text(pdf, false));
                // The read of the PDF is inside the timed work, but the estimate sees no more than
                // the first kSummaryPrefixBytes of it. The value printed is the one from the last
                // round, with 0 standing for no estimate.
                estimate = tovimar::pdf_page_count_estimate(
                    tovimar::testing::read_text(pdf).substr(0, tovimar::kSummaryPrefixBytes));
            });
        std::printf("%u-page PDF: summary + estimate %.1f ms (estimate %u)\n", pages, summary,
                    estimate.value_or(0));
        double worst_ratio = 0;
        for (const uint32_t page : {1u, pages}) {
            const std::string p = std::to_string(page);
            // No extension here: with -singlefile, pdftoppm appends ".png" itself. The file to
            // remove between runs is therefore `base` plus ".png".
            const std::string base = dir / "bare";
            const auto [ours, bare] = render_against_bare(
                tovimar::media_preview_png_path("pdf", pdf, page),
                [&] { benchmark::DoNotOptimize(tovimar::render_pdf_page(pdf, page, nullptr)); },
                {"pdftoppm", "-f", p, "-l", p, "-png", "-singlefile", "-r", "110", pdf, base},
                base + ".png");
            std::printf("  page %-6u render_pdf_page %7.1f ms   pdftoppm %7.1f ms   ratio %.2f\n",
                        page, ours, bare, ours / bare);
            worst_ratio = std::max(worst_ratio, ours / bare);
        }
        std::printf("  worst wrapper / bare %.2f (goal <= 1.1)\n", worst_ratio);
        state.counters["wrapper_per_bare"] = worst_ratio;
    }
}

void VideoFrames(benchmark::State& state) {
    const uint32_t length = small_run() ? 600 : 36000;
    const RenderFixtures dir("--long-video-seconds", length);
    const std::string video = dir / "long.mp4";
    for (auto _ : state) {
        double times[2] = {0, 0};
        double worst_ratio = 0;
        // The late frame lies a minute before the end: 36000 - 60 = 35940 s, which is 09:59:00, or
        // 540 s in the small run. `length` is unsigned, so it must stay above 60.
        const uint32_t seconds[2] = {1, length - 60};
        for (int i = 0; i < 2; ++i) {
            const std::string out = dir / "bare.png";
            const auto [ours, bare] = render_against_bare(
                tovimar::media_preview_png_path("vid", video, seconds[i]),
                [&] {
                    benchmark::DoNotOptimize(tovimar::grab_video_frame(video, seconds[i], nullptr));
                },
                {"ffmpeg", "-y", "-ss", tovimar::video_seek_time(seconds[i]), "-i", video,
                 "-vframes", "1", "-q:v", "2", out},
                out);
            times[i] = ours;
            std::printf("  at %s grab_video_frame %7.1f ms   ffmpeg %7.1f ms   ratio %.2f\n",
                        tovimar::video_seek_time(seconds[i]).c_str(), times[i], bare,
                        times[i] / bare);
            worst_ratio = std::max(worst_ratio, times[i] / bare);
        }
        // Late against early uses our own times only; the comparison with ffmpeg is the separate
        // worst ratio.
        std::printf("  late / early %.2f (goal <= 2); worst ours / bare %.2f (goal <= 1.1)\n",
                    times[1] / times[0], worst_ratio);
        state.counters["late_per_early"] = times[1] / times[0];
        state.counters["ours_per_bare"] = worst_ratio;
    }
}

// A high-water mark of this process alone, in KiB on Linux; it never falls. A difference of two
// readings shows growth only above the earlier peak: after a 300 MiB peak, work that reaches 120
// MiB reads as 0.
long peak_rss_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void MemoryOfHugeFiles(benchmark::State& state) {
    const tovimar::testing::TempDir dir;
    const uint64_t size = small_run() ? 256ull << 20 : 2ull << 30;
    const std::string docx = dir / "huge.docx";
    const std::string text = dir / "huge.txt";
    for (const auto& path : {docx, text}) {
        // Both files begin with the zip signature, the .txt one too. The temporary stream closes
        // at the end of this statement, so the four bytes are written before the file is resized.
        std::ofstream(path, std::ios::binary) << "PK\x03\x04";
        fs::resize_file(path, size);  // sparse: no disk is used
    }
    for (auto _ : state) {
        // Read after the files are made, so that their creation can't count as growth. The two
        // previews run one after the other, and the result is the highest point reached over both,
        // not a sum.
        const long before = peak_rss_kib();
        benchmark::DoNotOptimize(tovimar::office_preview_text(docx));
        benchmark::DoNotOptimize(tovimar::text_preview(text));
        const double growth_mib = static_cast<double>(peak_rss_kib() - before) / 1024.0;
        std::printf("summaries of two %llu MiB files: peak RSS growth %.1f MiB (goal <= 80 MiB)\n",
                    static_cast<unsigned long long>(size >> 20), growth_mib);
        state.counters["peak_growth_mib"] = growth_mib;
    }
}

// Memory first: the peak that the others leave would hide its growth.
BENCHMARK(MemoryOfHugeFiles)->Iterations(1)->Unit(benchmark::kMillisecond);
// One iteration is enough, because the body repeats its own rounds and takes medians; more would
// only repeat the whole series and overwrite the counters.
BENCHMARK(FirstScreenOfText)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfPages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(VideoFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
