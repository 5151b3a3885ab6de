#pragma once
// The thread "mem-sampler": once a minute it logs the process's memory use under "mem" as
// "ws={}MB priv={}MB". Linux has no per-process commit charge: the working set is VmRSS and the
// private bytes are RssAnon + VmSwap, from /proc/self/status.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

struct MemorySample {
    uint64_t working_set_mib = 0;
    uint64_t private_mib = 0;
    bool operator==(const MemorySample&) const = default;
};

// From the text of /proc/<pid>/status (kB values, whole MiB kept); none without VmRSS or RssAnon.
std::optional<MemorySample> parse_memory_status(std::string_view status);

// "ws={}MB priv={}MB"
std::string format_memory_sample(const MemorySample& sample);

struct MemorySamplerHooks {
    std::function<bool(std::chrono::seconds)> sleep;  // false ends the sampler
    std::function<std::optional<std::string>()> read_status;
    std::function<void(std::string_view)> log;
};

// Sleeps 60 s, then logs one sample (a failed read skips it), and so on.
void run_memory_sampler(const MemorySamplerHooks& hooks);

// Starts "mem-sampler" on /proc/self/status and the app log; it runs for the life of the process.
void start_memory_sampler();

}  // namespace tovimar
