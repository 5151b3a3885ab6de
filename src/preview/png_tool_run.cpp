/*
 * Runs a render tool so that a cache name never shows a half-written image. The caller takes a
 * name from temp_png_path, puts it into the tool's arguments and hands both to run_png_tool, which
 * waits for the process, checks the output and then moves it into place or deletes it. The file
 * helpers at the end stand on their own.
 */
#include "preview/png_tool_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/rename_no_replace.h"
#include "preview/file_start.h"

namespace tovimar {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1A\n";

bool starts_like_png(const std::string& path) {
    // Asks for just the signature's 8 bytes; an unreadable, empty or shorter file fails the
    // comparison.
    const auto read = read_file_start(path, kPngSignature.size());
    const auto* start = std::get_if<FileStart>(&read);
    return start && start->bytes == kPngSignature;
}

}  // namespace

std::string temp_png_path(const std::string& cache_png) {
    // The process id keeps two processes apart and the counter keeps calls within one process
    // apart. In process 412 the second call for "c/x.png" gives "c/.part-412-1-x.png".
    static std::atomic<unsigned> counter{0};
    return PathRules::join(PathRules::parent(cache_png).value_or("."),
                           ".part-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter.fetch_add(1)) + "-" +
                               PathRules::last_component(cache_png));
}

PngToolRun run_png_tool(const std::vector<std::string>& argv, const std::string& temp_png,
                        const std::string& cache_png, const std::atomic<bool>* cancel,
                        std::chrono::milliseconds timeout) {
    ProcessSpec spec;
    spec.argv = argv;
    spec.new_session = true;  // a tool's own children end with it
    RunOptions options;
    options.max_output_bytes = 64u << 10;
    options.timeout = timeout;
    options.cancel = cancel;
    const auto run = run_process(spec, options);
    // The result does not say whether an image was made: a tool that failed or timed out also
    // leaves `started` true and `cancelled` false. The cache file itself has to be looked for.
    PngToolRun result;
    if (!run) {
        result.started = false;
        result.start_error = std::system_category().message(run.error().code);
    } else {
        result.cancelled = run->cancelled;
        // All three conditions are needed, because a tool that was stopped may have left a file
        // that starts like a PNG but is incomplete.
        const bool clean = run->exit_code == 0 && !run->timed_out && !run->cancelled;
        if (clean && starts_like_png(temp_png)) {
            // A taken cache name already holds this render from another run; ours is dropped.
            (void)rename_no_replace(temp_png, cache_png);
        }
    }
    ::unlink(temp_png.c_str());
    return result;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts, while a folder or a failed
    // query gives false.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string path_argument(const std::string& path) {
    return path.starts_with('/') ? path : "./" + path;
}

}  // namespace tovimar
