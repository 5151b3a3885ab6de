#pragma once
// Child programs. A child always gets an argument vector (never a shell line), stdin from
// /dev/null, and none of our descriptors (every fd we open is close-on-exec).

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct ProcessSpec {
    std::vector<std::string> argv;  // argv[0] without "/" is looked up on PATH
    std::string working_dir;        // empty: ours
    std::vector<std::pair<std::string, std::string>> env_set;
    std::vector<std::string> env_unset;
    bool new_session = false;  // own session and process group (setsid)
};

// Starts the child with our stdout and stderr. A program that cannot be started fails with its
// errno (ENOENT when it is not installed).
Result<pid_t> spawn_process(const ProcessSpec& spec);

// Waits for the child: its exit code, or 128 + the signal that ended it.
Result<int> wait_process(pid_t pid);

// Starts the child in its own session with output to /dev/null; a reaper thread collects its
// exit so no zombie is left. Nobody waits for it.
Status spawn_detached(const ProcessSpec& spec);

// The end of a detached child as its reaper saw it.
class ChildExit {
public:
    bool running() const { return code_.load() == still_running; }
    // The exit code (128 + signal) once the child has ended.
    std::optional<int> code() const;
    void set(int code) { code_.store(code); }

private:
    static constexpr int still_running = -1;
    std::atomic<int> code_{still_running};
};

// Like spawn_detached, and the caller may watch for the child's end.
Result<std::shared_ptr<const ChildExit>> spawn_detached_watched(const ProcessSpec& spec);

struct RunOptions {
    size_t max_output_bytes = 16u << 20;  // per stream; the rest is read and dropped
    bool keep_tail = false;        // past the limit the newest bytes stay, not the first
    bool discard_output = false;   // both streams go to /dev/null; the child is only waited for
    std::optional<std::chrono::milliseconds> timeout;
    const std::atomic<bool>* cancel = nullptr;  // set: the child is ended
    // Each line of standard output as it arrives, without its line end, on the calling thread.
    std::function<void(std::string_view)> on_out_line;
};

struct ProcessOutput {
    int exit_code = 0;  // 128 + signal when a signal ended it
    std::string out;
    std::string err;
    bool truncated = false;
    bool timed_out = false;
    bool cancelled = false;
};

// Runs the child to its end, reading both pipes at once so neither can fill up and stall it.
// On timeout or cancel the child (its whole group) gets SIGTERM, then SIGKILL after a grace.
Result<ProcessOutput> run_process(const ProcessSpec& spec, const RunOptions& options = {});

// A child whose standard output is read line by line while it runs; its standard error goes to
// /dev/null. Every way out ends the child (SIGKILL; it may have ended already) and reaps it.
class ProcessLines {
public:
    // Starts the child; a program that cannot be started fails as spawn_process does.
    static Result<std::unique_ptr<ProcessLines>> start(const ProcessSpec& spec,
                                                       size_t read_size = 8192);
    ~ProcessLines();
    ProcessLines(const ProcessLines&) = delete;
    ProcessLines& operator=(const ProcessLines&) = delete;

    // The next line without its line break; none at the end of the output or on a read error.
    // A last line without a line break still counts.
    std::optional<std::string> next_line();

    // Ends the child and reaps it (again: nothing).
    void finish();

private:
    ProcessLines(pid_t pid, int out, size_t read_size);

    pid_t pid_;
    int out_;
    std::string pending_;
    std::string buffer_;
    bool ended_ = false;
};

// The first regular, executable file named `name` in the folders of `path_list` (":"-separated,
// empty entries skipped); `path_list` defaults to $PATH. A name with "/" is not looked up.
std::optional<std::string> find_on_path(std::string_view name);
std::optional<std::string> find_on_path(std::string_view name, std::string_view path_list);

}  // namespace tovimar
