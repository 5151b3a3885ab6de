/*
 * Logs two memory figures at intervals, taken from the process's status text. The loop gets its
 * sleep, reading and logging as hooks, so it runs the same over the real file or over substitutes;
 * starting the sampler binds them to `/proc/self/status` and the app log on a detached thread.
 */
#include "app/memory_sampler.h"

#include <algorithm>
#include <charconv>
#include <thread>

#include "data/app_log.h"
#include "platform/fs.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

// The kB value of the line "<field>:   1234 kB".
std::optional<uint64_t> status_field_kib(std::string_view status, std::string_view field) {
    size_t at = 0;
    while (at < status.size()) {
        // A last line without a newline makes `find` return npos; the minimum ends it at the
        // text's end, and `at` then passes that end and stops the loop.
        const size_t end = std::min(status.find('\n', at), status.size());
        std::string_view line = status.substr(at, end - at);
        at = end + 1;
        // The colon must follow at once, so asking for "Rss" would not match "RssAnon:".
        if (!line.starts_with(field) || line.size() <= field.size() || line[field.size()] != ':') {
            continue;
        }
        line.remove_prefix(field.size() + 1);
        const size_t digits = line.find_first_not_of(" \t");
        if (digits == std::string_view::npos) return std::nullopt;
        uint64_t value = 0;
        // Parsing stops at the first non-digit, so "2048 kB" gives 2048 and the unit needs no
        // stripping.
        const auto [next, error] =
            std::from_chars(line.data() + digits, line.data() + line.size(), value);
        if (error != std::errc()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MemorySample> parse_memory_status(std::string_view status) {
    const std::optional<uint64_t> rss = status_field_kib(status, "VmRSS");
    const std::optional<uint64_t> anonymous = status_field_kib(status, "RssAnon");
    if (!rss || !anonymous) return std::nullopt;
    // A status text without VmSwap counts as nothing swapped.
    const uint64_t swapped = status_field_kib(status, "VmSwap").value_or(0);
    // Divided after adding: 1536 kB anonymous and 512 kB swapped give 2 MiB, while rounding each
    // first would give 1.
    return MemorySample{*rss / 1024, (*anonymous + swapped) / 1024};
}

std::string format_memory_sample(const MemorySample& sample) {
    return "ws=" + std::to_string(sample.working_set_mib) +
           "MB priv=" + std::to_string(sample.private_mib) + "MB";
}

void run_memory_sampler(const MemorySamplerHooks& hooks) {
    // The pause comes first, so nothing is logged at the start itself.
    while (hooks.sleep(std::chrono::seconds(60))) {
        const std::optional<std::string> status = hooks.read_status();
        if (!status) continue;
        if (const std::optional<MemorySample> sample = parse_memory_status(*status)) {
            hooks.log(format_memory_sample(*sample));
        }
    }
}

void start_memory_sampler() {
    spawn_named_thread("mem-sampler", [] {
        run_memory_sampler({
            .sleep =
                [](std::chrono::seconds pause) {
                    std::this_thread::sleep_for(pause);
                    return true;
                },
            .read_status = []() -> std::optional<std::string> {
                Result<std::string> text = read_whole_file("/proc/self/status", 1u << 20);
                if (!text) return std::nullopt;
                return std::move(text).value();
            },
            .log = [](std::string_view line) { log_line("mem", line); },
        });
    }).detach();
}

}  // namespace tovimar
