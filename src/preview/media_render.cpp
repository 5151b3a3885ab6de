/*
 * Renders a PDF page or a video frame to a cached PNG by running an outside program. Both
 * functions go the same way: work out the cache path, return at once if that file exists,
 * otherwise run a tool with a temporary path and the cache path. Success is judged by the cache
 * file being there afterwards, not by what the run reports. The note in the result is a caption
 * for an image or the reason for its absence.
 */
#include "preview/media_render.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "data/translation.h"
#include "platform/process.h"
#include "preview/media_preview_path.h"
#include "preview/png_tool_run.h"
#include "preview/preview_tools.h"

namespace tovimar {
namespace {

constexpr std::string_view kPdfToolsMissing =
    "Install Poppler (pdftoppm) or MuPDF (mutool) and add to PATH; Yazi relies on external "
    "previewers too. Only page 1 falls back to the system thumbnail.";
constexpr std::string_view kFfmpegMissing =
    "Install ffmpeg and add it to PATH for frame-grab previews; falling back to system thumbnail.";

std::string start_failure(std::string_view key, const PngToolRun& run) {
    return tr_named(key, {{"e", run.start_error}});
}

}  // namespace

std::string video_seek_time(uint32_t secs) {
    char text[32];
    // 3725 seconds become 01:02:05.
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", secs / 3600, secs % 3600 / 60, secs % 60);
    return text;
}

MediaRender render_pdf_page(const std::string& local_pdf, uint32_t page,
                            const std::atomic<bool>* cancel, std::chrono::milliseconds timeout) {
    // The clamped number goes to the tools and the cache name, so pages 0 and 1 share one PNG; the
    // note shows the number as it was asked for.
    const uint32_t p = std::max<uint32_t>(page, 1);
    const std::string number = std::to_string(p);
    const std::string cache = media_preview_png_path("pdf", local_pdf, p);
    const std::string page_note = tr_named("page {page}", {{"page", std::to_string(page)}});
    if (is_regular_file(cache)) return {cache, page_note};

    const std::string pdf = path_argument(local_pdf);
    bool cancelled = false;
    if (const auto pdftoppm = find_on_path("pdftoppm")) {
        const std::string temp = temp_png_path(cache);
        // With -singlefile pdftoppm appends ".png" to the name it is given, so the four-character
        // ending is cut off to make its output land on `temp`.
        const std::string base = temp.substr(0, temp.size() - 4);
        const auto run = run_png_tool(
            {*pdftoppm, "-f", number, "-l", number, "-png", "-singlefile", "-r", "110", pdf, base},
            temp, cache, cancel, timeout);
        // A program that was found but would not start ends the attempt with its error, without
        // trying mutool.
        if (!run.started) return {std::nullopt, start_failure("pdftoppm: {e}", run)};
        cancelled = run.cancelled;
    }
    // mutool takes over when pdftoppm is absent or left no file. A cancelled run must not start a
    // second program.
    if (!cancelled && !is_regular_file(cache)) {
        if (const auto mutool = find_on_path("mutool")) {
            const std::string temp = temp_png_path(cache);
            const auto run =
                run_png_tool({*mutool, "draw", "-o", temp, "-r", "110", "-F", "png", pdf, number},
                             temp, cache, cancel, timeout);
            if (!run.started) return {std::nullopt, start_failure("mutool: {e}", run)};
        }
    }
    if (is_regular_file(cache)) return {cache, page_note};
    // This lookup chooses the message only: install advice when neither tool is found, a render
    // failure otherwise, which includes a cancelled run.
    const bool tool_found = find_pdftoppm() || find_mutool();
    return {std::nullopt, tool_found ? "PDF page render failed" : std::string(kPdfToolsMissing)};
}

MediaRender grab_video_frame(const std::string& local_video, uint32_t secs,
                             const std::atomic<bool>* cancel, std::chrono::milliseconds timeout) {
    const std::string cache = media_preview_png_path("vid", local_video, secs);
    const std::string time_note = tr_named("time {secs}s", {{"secs", std::to_string(secs)}});
    if (is_regular_file(cache)) return {cache, time_note};
    const auto ffmpeg = find_on_path("ffmpeg");
    if (!ffmpeg) return {std::nullopt, std::string(kFfmpegMissing)};
    const std::string temp = temp_png_path(cache);
    // -ss stands before -i so that ffmpeg seeks in the input instead of decoding everything up to
    // that time. -vframes 1 stops after one picture.
    const auto run = run_png_tool({*ffmpeg, "-y", "-ss", video_seek_time(secs), "-i",
                                   path_argument(local_video), "-vframes", "1", "-q:v", "2", temp},
                                  temp, cache, cancel, timeout);
    if (!run.started) return {std::nullopt, start_failure("ffmpeg: {e}", run)};
    if (is_regular_file(cache)) return {cache, time_note};
    return {std::nullopt, "ffmpeg frame grab failed"};
}

}  // namespace tovimar
