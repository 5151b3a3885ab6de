#pragma once
// Panics: internal failures recorded in Data/logs/tovimar-panic.log, rewritten each time as
// "{file}:{line}:{col}\n{message}\n{backtrace}", and, once the application runs, in the app log
// under "panic" and "panic.bt".

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

namespace tovimar {

struct PanicInfo {
    std::optional<std::string> location;  // "file:line:col"; none for signals and terminate
    std::optional<std::string> message;   // the payload's text; none when it has none
    std::string backtrace;
};

// The panic log's text: unknown parts read "?:0:0" and "panic".
std::string format_panic_log(const PanicInfo& info);

// Writes the panic log into `logs_dir` (made with its parents), replacing the earlier one.
// Errors are ignored.
void write_panic_log(const PanicInfo& info);
void write_panic_log_in(const std::string& logs_dir, const PanicInfo& info);

// The calling thread's backtrace, one frame a line.
std::string capture_backtrace();

// Installs the process-wide hooks: std::terminate, and SEGV, BUS, FPE, ILL and ABRT handlers on
// an alternate stack that write the panic log and re-raise the signal.
void install_panic_hooks();

// From now on every panic also writes its "panic" and "panic.bt" app-log lines first.
void install_logging_panic_hook();

// Runs the installed hooks for `info`, as a panic does before the process ends.
void report_panic(const PanicInfo& info);

// A failure the code detected that it cannot go on from: recorded as a panic, then the process
// ends.
[[noreturn]] void internal_failure(std::string_view message,
                                   std::source_location where = std::source_location::current());

}  // namespace tovimar
