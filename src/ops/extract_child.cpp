/*
 * Runs an archive extraction in a limited child process and holds both ends of the exchange. The
 * parent builds the argument vector, starts the child and waits; the child limits itself, calls
 * the extraction it was given, and writes tab-separated progress lines and then one result line to
 * standard output. The parent turns these back into progress calls and a status. A result line
 * counts only with exit code 0, which a failed extraction also uses; other endings become an error
 * text chosen from the exit code. Argument order and line prefixes must match on both sides.
 */
#include "ops/extract_child.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string_view>

#include "data/translation.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/remove_tree.h"

namespace tovimar {

namespace {

constexpr int kOutOfMemoryExit = 75;
constexpr int kUsageExit = 64;
constexpr std::string_view kDoneLine = "done";
constexpr std::string_view kFailedLine = "failed\t";
constexpr std::string_view kProgressLine = "progress\t";
// The hard CPU limit a little above the soft one: SIGXCPU first, SIGKILL if it is ignored.
constexpr int kCpuHardMargin = 5;

// Also serves as the new handler, when memory is already gone: _exit skips exit handlers and stdio
// buffers, and the code of its own lets the parent tell this end from a crash.
[[noreturn]] void exit_out_of_memory() { ::_exit(kOutOfMemoryExit); }

void set_limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    ::setrlimit(resource, &limit);
}

// Takes digits only, so an empty text, a sign or a space gives none; "12" becomes 1, then 1 * 10 +
// 2 = 12.
std::optional<uint64_t> parse_number(const std::string& text) {
    uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value;
}

// "progress\t{archive bytes}\t{entries}".
std::string progress_line(const ExtractProgress& progress) {
    return std::string(kProgressLine) + std::to_string(progress.archive_bytes) + '\t' +
           std::to_string(progress.entries) + '\n';
}

// "progress\t4096\t3" gives 4096 bytes and 3 entries. A result line lacks the prefix and gives
// none, as does a third field, because its tab is not a digit.
std::optional<ExtractProgress> parse_progress_line(std::string_view line) {
    if (!line.starts_with(kProgressLine)) return std::nullopt;
    line.remove_prefix(kProgressLine.size());
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::optional<uint64_t> bytes = parse_number(std::string(line.substr(0, tab)));
    const std::optional<uint64_t> entries = parse_number(std::string(line.substr(tab + 1)));
    if (!bytes || !entries) return std::nullopt;
    return ExtractProgress{*bytes, *entries};
}

void write_out(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Standard output to a pipe is fully buffered, so without the flush the parent would hear of
    // progress late.
    std::fflush(stdout);
}

// The result line the child wrote, as a status; none when it wrote none.
std::optional<Status> result_from_output(const std::string& out) {
    std::string_view text = out;
    while (text.ends_with('\n')) text.remove_suffix(1);
    // Only the last line counts: "progress\t9\t1\ndone\n" loses its final newline, then everything
    // through the remaining one, which leaves "done".
    const size_t line = text.rfind('\n');
    if (line != std::string_view::npos) text.remove_prefix(line + 1);
    if (text == kDoneLine) return Status{};
    if (text.starts_with(kFailedLine)) return Status{Error{std::string(text.substr(kFailedLine.size()))}};
    return std::nullopt;
}

}  // namespace

std::string extractor_program() {
    const std::string folder = PathRules::parent(current_exe_path().value_or(".")).value_or(".");
    return PathRules::join(folder, kExtractorProgramName);
}

std::vector<std::string> extract_child_argv(const ExtractChild& child, const std::string& archive,
                                            const std::string& destination) {
    // run_extract_role gets these without the program, so the switch is its args[0] and the CPU
    // seconds are args[4]. The wall time is not passed on, since the parent enforces it.
    return {child.program,
            kExtractArchiveSwitch,
            archive,
            destination,
            std::to_string(child.limits.memory_bytes),
            std::to_string(child.limits.cpu_seconds)};
}

int run_extract_role(const std::vector<std::string>& args, const ExtractRole& extract) {
    const std::optional<uint64_t> memory = args.size() == 5 ? parse_number(args[3]) : std::nullopt;
    const std::optional<uint64_t> cpu = args.size() == 5 ? parse_number(args[4]) : std::nullopt;
    if (args.size() != 5 || args[0] != kExtractArchiveSwitch || !memory || !cpu) {
        std::fprintf(stderr, "usage: %s ARCHIVE DESTINATION MEMORY-BYTES CPU-SECONDS\n",
                     kExtractArchiveSwitch);
        return kUsageExit;
    }
    // The limits are set before the extraction starts, so they cover all of it.
    set_limit(RLIMIT_AS, *memory, *memory);
    set_limit(RLIMIT_CPU, *cpu, *cpu + kCpuHardMargin);
    set_limit(RLIMIT_CORE, 0, 0);
    // Without TZ the C library looks at /etc/localtime again for every entry's time.
    ::setenv("TZ", ":/etc/localtime", 0);
    std::set_new_handler(exit_out_of_memory);
    // Counting from now means an extraction shorter than 100 ms sends no timed line, only the
    // closing count.
    auto last_told = std::chrono::steady_clock::now();
    ExtractProgress latest;
    const Status done = extract(args[1], args[2], [&](const ExtractProgress& progress) {
        latest = progress;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_told < kExtractProgressEvery) return;
        last_told = now;
        write_out(progress_line(progress));
    });
    // The whole count, which the last timed line may not have reached.
    if (latest != ExtractProgress{}) write_out(progress_line(latest));
    // A failure returned as ENOMEM did not end in the new handler, so it takes the same exit here.
    if (!done && done.error().code == ENOMEM) exit_out_of_memory();
    std::string line = done ? std::string(kDoneLine) : std::string(kFailedLine) + done.error().message;
    // The parent reads only the last line, so a newline inside the message would cut off the
    // "failed" prefix and lose the result.
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    line += '\n';
    write_out(line);
    return 0;
}

Status extract_archive_in_child(const ExtractChild& child, const std::string& archive,
                                const std::string& destination, const std::atomic<bool>* cancel,
                                const ExtractProgressSink& progress) {
    // Asked before the child starts, because the child may create the folder itself.
    const bool destination_existed = path_exists_no_follow(destination);
    ProcessSpec spec{.argv = extract_child_argv(child, archive, destination)};
    spec.env_set = {{"LC_ALL", "C.UTF-8"}};
    RunOptions options;
    options.timeout = child.limits.wall_time;
    options.cancel = cancel;
    options.keep_tail = true;  // the result line comes last, after every progress line
    if (progress) {
        options.on_out_line = [&progress](std::string_view line) {
            if (std::optional<ExtractProgress> told = parse_progress_line(line)) progress(*told);
        };
    }
    Result<ProcessOutput> run = run_process(spec, options);
    if (!run) {
        return Error{tr_named("cannot start the extractor: {e}", {{"e", run.error().message}}),
                     run.error().code};
    }
    const int code = run->exit_code;
    // A complete result wins even if a cancel or timeout came at the last moment. Code 0 without a
    // result line falls through and counts as a failure.
    if (code == 0) {
        if (std::optional<Status> result = result_from_output(run->out)) return *result;
    }
    // Ended from outside or by a fault: whatever it left is cut short.
    if (!destination_existed) static_cast<void>(remove_path_no_follow(destination));
    if (run->cancelled) return Error{tr("cancelled")};
    // Cancelling is tested first, since a cancelled child may also have died by a signal. SIGXCPU
    // and SIGKILL are the soft and hard CPU limits.
    if (run->timed_out || code == 128 + SIGXCPU || code == 128 + SIGKILL) {
        return Error{tr("archive took too long")};
    }
    if (code == kOutOfMemoryExit) return Error{tr("archive needs more memory than allowed")};
    // Codes above 128 are read as 128 plus the signal: 139 gives signal 11.
    if (code > 128) {
        return Error{tr_named("extractor crashed: signal {n}", {{"n", std::to_string(code - 128)}})};
    }
    return Error{tr_named("extractor failed: exit code {n}", {{"n", std::to_string(code)}})};
}

}  // namespace tovimar
