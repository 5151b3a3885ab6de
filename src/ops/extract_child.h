#pragma once
// Whole-archive extraction in a child process: our own executable in its extract role, held to
// an address-space and a CPU-time limit, so a decoder that exhausts memory, loops or crashes ends
// that child with a clear failure and never the window's process.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ops/extract_archive.h"
#include "platform/result.h"

namespace tovimar {

inline constexpr const char* kExtractArchiveSwitch = "--extract-archive";
inline constexpr const char* kExtractorProgramName = "tovimar-app";
inline constexpr uint64_t kExtractMemoryLimitBytes = uint64_t{1} << 30;
inline constexpr int kExtractCpuLimitSeconds = 600;

struct ExtractLimits {
    uint64_t memory_bytes = kExtractMemoryLimitBytes;
    int cpu_seconds = kExtractCpuLimitSeconds;
    std::optional<std::chrono::milliseconds> wall_time;  // none: as long as it works
};

// The program to run and what it may use.
struct ExtractChild {
    std::string program;  // an executable that answers `kExtractArchiveSwitch`
    ExtractLimits limits;
};

// The program that answers the extract role: the full program beside the running executable.
std::string extractor_program();

// The child's argument vector.
std::vector<std::string> extract_child_argv(const ExtractChild& child, const std::string& archive,
                                            const std::string& destination);

using ExtractRole = std::function<Status(const std::string& archive,
                                         const std::string& destination,
                                         const ExtractProgressSink& progress)>;

// The extract role: `args` as extract_child_argv made them (after the program). Sets the limits
// on itself, runs `extract`, writes a progress line to standard output at most every
// `kExtractProgressEvery` and its one result line at the end; returns the exit code. Running out
// of memory exits with a code of its own.
inline constexpr std::chrono::milliseconds kExtractProgressEvery{100};
int run_extract_role(const std::vector<std::string>& args, const ExtractRole& extract);

// Extracts `archive` into `destination` in the child and waits for it, telling `progress` what
// the child reports. Failures: the extraction's own text, "archive needs more memory than
// allowed", "archive took too long", "extractor crashed: signal {n}", "cancelled". When the child
// did not end by itself, a destination it made is removed again.
Status extract_archive_in_child(const ExtractChild& child, const std::string& archive,
                                const std::string& destination,
                                const std::atomic<bool>* cancel = nullptr,
                                const ExtractProgressSink& progress = {});

}  // namespace tovimar
