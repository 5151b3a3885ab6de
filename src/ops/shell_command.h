#pragma once
// The user's own shell line: run with /bin/sh -c (its items as positional parameters) in a folder,
// in its own process group with no standard input, on the calling thread (the "shell-cmd" worker).
// Capture mode keeps only the tail of what it prints; plain mode sends its output to /dev/null. The
// cancel flag ends the whole group in both modes, and the child is always waited for.

#include <atomic>
#include <string>
#include <string_view>

#include "platform/shell_line.h"

namespace tovimar {

inline constexpr size_t kShellOutputLines = 40;
inline constexpr size_t kShellOutputChars = 8000;

struct ShellCommandResult {
    bool ok = false;
    int exit_code = 0;   // with ok
    std::string output;  // with ok, capture mode: the bounded tail
    std::string error;   // without ok; "cancelled" when the run was cancelled
    bool operator==(const ShellCommandResult&) const = default;
};

ShellCommandResult run_shell_command(const ShellLine& line, const std::string& folder, bool capture,
                                     const std::atomic<bool>& cancel);

// Standard output, then (when standard error is not blank) a line break if needed and standard
// error; trimmed at its end; its last 40 lines; its last 8000 characters.
std::string captured_shell_output(std::string_view out, std::string_view err);

}  // namespace tovimar
