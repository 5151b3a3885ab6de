/*
 * Writes timestamped lines to one log file per process, and key entries to a second file that is
 * opened afresh for each entry. `open_app_log` stores the descriptor and path in one mutex-guarded
 * record, and `log_line` appends under that mutex. A signal handler may not take the mutex, so the
 * descriptor and the start time are mirrored in atomics for `log_line_from_signal_handler`.
 * Elapsed time counts from the first call that needs it, whether that opens the log or writes a
 * line. The format functions only build text and touch no file.
 */
#include "data/app_log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "data/clock.h"
#include "data/data_paths.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr unsigned logs_dir_mode = 0700;
constexpr mode_t log_file_mode = 0600;

// `mutex` guards the other fields; `path` is filled only together with a valid `file`.
struct ProcessLog {
    std::mutex mutex;
    bool stored = false;
    UniqueFd file;
    std::string path;
};

// Built on first use, which C++ makes thread-safe, so callers do not depend on the order of static
// initialization.
ProcessLog& process_log() {
    static ProcessLog log;
    return log;
}

std::once_flag start_once;
std::chrono::steady_clock::time_point start_instant;
// Copies for signal handlers, which may not lock: the open log's descriptor and the start.
std::atomic<int> signal_log_fd{-1};
std::atomic<int64_t> signal_start_ns{0};

int64_t clock_ns(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Takes both start values together and only once, so ordinary lines and signal lines count from
// practically the same instant.
void fix_start_instant() {
    std::call_once(start_once, [] {
        start_instant = std::chrono::steady_clock::now();
        signal_start_ns.store(clock_ns(CLOCK_MONOTONIC));
    });
}

// Appends `value` in decimal, at least `width` digits (zero-padded) or right-aligned in
// `width` characters with blanks; async-signal-safe.
char* put_number(char* out, uint64_t value, int width, char pad) {
    // The largest 64-bit value has 20 digits, so it fits. Digits are stored lowest first, and the
    // `do` loop gives the value 0 its one digit.
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    // Padding goes out first and the digits are then read backwards: 42 at width 5 with blanks
    // becomes three blanks and "42". A number longer than `width` is not cut.
    for (int i = count; i < width; ++i) *out++ = pad;
    while (count > 0) *out++ = digits[--count];
    return out;
}

// Stops at `end`, so long text is cut instead of running past the buffer. The returned pointer is
// where the next piece goes.
char* put_text(char* out, const char* end, const char* text) {
    while (*text && out < end) *out++ = *text++;
    return out;
}

int64_t wall_clock_seconds() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
}

// `write` may take only part of the text, so the loop goes on with the rest; an error or a zero
// result drops what remains.
void write_ignoring_errors(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// `O_APPEND` puts each write at the current end of the file, and `O_CLOEXEC` closes the descriptor
// in programs the process executes. The result is invalid when opening fails, so callers test it.
UniqueFd open_for_append(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, log_file_mode));
    if (fd.valid()) hand_over_created(path, fd.get());
    return fd;
}

void make_logs_dir(const std::string& logs_dir) { (void)create_dirs(logs_dir, logs_dir_mode); }

std::string escape_typed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u{%x}", static_cast<unsigned char>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string join_contexts(const std::vector<std::string>& contexts) {
    std::string out = "[";
    for (size_t i = 0; i < contexts.size(); ++i) {
        if (i > 0) out += ", ";
        out += contexts[i];
    }
    return out + "]";
}

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string app_log_file_name(int64_t now_unix) {
    return "monitor-" + utc_file_stamp(now_unix) + ".log";
}

std::string format_log_line(double elapsed_seconds, int64_t wall_unix_seconds, std::string_view tag,
                            std::string_view message) {
    // The remainder of a day's 86400 seconds gives the UTC time of day: 3661 is shown as 01:01:01,
    // and a negative time as 00:00:00.
    const int64_t of_day = wall_unix_seconds < 0 ? 0 : wall_unix_seconds % 86400;
    char head[64];
    std::snprintf(head, sizeof head, "T+%9.3f %02lld:%02lld:%02lld [", elapsed_seconds,
                  static_cast<long long>(of_day / 3600), static_cast<long long>(of_day / 60 % 60),
                  static_cast<long long>(of_day % 60));
    std::string line = head;
    line.append(tag);
    line += "] ";
    line.append(message);
    return line;
}

void open_app_log() { open_app_log(data_logs_dir(), wall_clock_seconds()); }

void open_app_log(const std::string& logs_dir, int64_t now_unix) {
    make_logs_dir(logs_dir);
    const std::string path = PathRules::join(logs_dir, app_log_file_name(now_unix));
    // Opened before the lock is taken, so log calls on other threads do not wait for the file
    // system.
    UniqueFd file = open_for_append(path);
    {
        ProcessLog& log = process_log();
        std::lock_guard lock(log.mutex);
        if (log.stored) return;  // the first store wins; `file` closes here
        log.stored = true;
        if (file.valid()) {
            log.file = std::move(file);
            log.path = path;
            // From here on a signal handler can write. The atomic holds only the number; the
            // record owns the descriptor and keeps it open.
            signal_log_fd.store(log.file.get());
        }
    }
    fix_start_instant();
    // Must stay outside the block above: `log_line` locks the same mutex, which is not recursive.
    log_line("boot", "log start pid=" + std::to_string(::getpid()) + " " + path);
}

void log_line(std::string_view tag, std::string_view message) {
    fix_start_instant();
    const auto elapsed = std::chrono::steady_clock::now() - start_instant;
    const double seconds = std::chrono::duration<double>(elapsed).count();
    const std::string line = format_log_line(seconds, wall_clock_seconds(), tag, message);
    ProcessLog& log = process_log();
    // One lock covers the text and its CR LF, so lines from several threads do not mix.
    std::lock_guard lock(log.mutex);
    if (!log.file.valid()) return;
    write_ignoring_errors(log.file.get(), line);
    write_ignoring_errors(log.file.get(), "\r\n");
}

// Builds the line in a stack buffer with the helpers above, because `snprintf`, `std::string`
// allocation and mutexes are not async-signal-safe. The layout follows `format_log_line`, so a
// change to one needs the same change in the other.
void log_line_from_signal_handler(const char* tag, const char* message, void* const* frames,
                                  int frame_count) {
    const int fd = signal_log_fd.load();
    if (fd < 0) return;
    const int64_t elapsed_ns = clock_ns(CLOCK_MONOTONIC) - signal_start_ns.load();
    const uint64_t elapsed_ms = elapsed_ns > 0 ? static_cast<uint64_t>(elapsed_ns) / 1'000'000 : 0;
    const int64_t wall = clock_ns(CLOCK_REALTIME) / 1'000'000'000;
    const uint64_t of_day = wall < 0 ? 0 : static_cast<uint64_t>(wall) % 86400;
    char line[1024];
    // Two bytes are held back for the CR LF, so a message cut at `end` still gets its line end.
    const char* end = line + sizeof line - 2;
    char* out = put_text(line, end, "T+");
    // Five characters, a point and three digits make the same nine as `%9.3f`: 12345 ms becomes
    // "12.345" after three blanks.
    out = put_number(out, elapsed_ms / 1000, 5, ' ');
    *out++ = '.';
    out = put_number(out, elapsed_ms % 1000, 3, '0');
    *out++ = ' ';
    out = put_number(out, of_day / 3600, 2, '0');
    *out++ = ':';
    out = put_number(out, of_day / 60 % 60, 2, '0');
    *out++ = ':';
    out = put_number(out, of_day % 60, 2, '0');
    out = put_text(out, end, " [");
    out = put_text(out, end, tag);
    out = put_text(out, end, "] ");
    out = put_text(out, end, message);
    if (frames) {
        // The text has to go out before the symbols, because `backtrace_symbols_fd` writes
        // straight to the descriptor and not through `line`.
        write_ignoring_errors(fd, std::string_view(line, static_cast<size_t>(out - line)));
        ::backtrace_symbols_fd(frames, frame_count, fd);
        write_ignoring_errors(fd, "\r\n");
        return;
    }
    *out++ = '\r';
    *out++ = '\n';
    write_ignoring_errors(fd, std::string_view(line, static_cast<size_t>(out - line)));
}

std::optional<std::string> app_log_path() {
    ProcessLog& log = process_log();
    std::lock_guard lock(log.mutex);
    if (!log.file.valid()) return std::nullopt;
    return log.path;
}

void append_key_log(std::string_view text) { append_key_log_in(data_logs_dir(), text); }

// Opens and closes the file for each entry, so no descriptor is kept between calls. Text and LF
// are joined first so that they are handed to `write` together.
void append_key_log_in(const std::string& logs_dir, std::string_view text) {
    make_logs_dir(logs_dir);
    UniqueFd file = open_for_append(PathRules::join(logs_dir, "pim-keys.log"));
    if (!file.valid()) return;
    std::string entry(text);
    entry += '\n';
    write_ignoring_errors(file.get(), entry);
}

std::string format_key_line(const KeystrokeRecord& stroke) {
    const bool masked = stroke.password_focus;
    std::string typed = "None";
    if (stroke.typed) typed = masked ? "<masked>" : "Some(\"" + escape_typed(*stroke.typed) + "\")";
    // The key name is masked too when the key types something, since "a" would reveal the
    // character. A key that types nothing, such as "f2", keeps its name even in a password input.
    const std::string key = masked && stroke.typed ? "<masked>" : stroke.key;
    return "key=" + key + " char=" + typed + " ctrl=" + flag(stroke.ctrl) +
           " shift=" + flag(stroke.shift) + " alt=" + flag(stroke.alt) +
           " ctx=" + join_contexts(stroke.contexts);
}

std::string format_key_action_line(const std::optional<std::string>& action,
                                   const std::vector<std::string>& contexts) {
    return "action=" + action.value_or("<none>") + " ctx=" + join_contexts(contexts);
}

void reset_app_log_for_tests() {
    ProcessLog& log = process_log();
    std::lock_guard lock(log.mutex);
    log.stored = false;
    // Cleared before the file is closed, so a signal handler that starts afterwards does not pick
    // up a closed descriptor.
    signal_log_fd.store(-1);
    log.file.reset();
    log.path.clear();
}

}  // namespace tovimar
