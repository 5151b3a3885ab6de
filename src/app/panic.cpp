/*
 * Records a fatal failure and then ends the process, along two paths. `std::terminate` and
 * `internal_failure` build a `PanicInfo` with a backtrace, pass it to `report_panic` and abort.
 * Fatal signals go to a handler that works from fixed buffers and plain system calls, then raises
 * the signal again. The app-log lines appear on either path only once `logging_hook` is set.
 */
#include "app/panic.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "data/app_log.h"
#include "data/data_paths.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

constexpr const char* panic_file_name = "tovimar-panic.log";
constexpr int max_frames = 128;

// Atomic, as a handler on another thread may read it while it is being set.
std::atomic<bool> logging_hook{false};

// Paths the signal handler uses, fixed at install: it may not allocate.
char signal_data_dir[4096];
char signal_logs_dir[4096];
char signal_panic_path[4096];

// Cuts a longer path to 4095 bytes and ends it with a zero byte, so the handler can pass it on as
// it is. `out` is a reference to the array, which makes `sizeof` 4096 and not the size of a
// pointer.
void copy_path(char (&out)[4096], const std::string& path) {
    const size_t length = std::min(path.size(), sizeof out - 1);
    std::memcpy(out, path.data(), length);
    out[length] = '\0';
}

void write_text(int fd, const char* text) {
    size_t left = std::strlen(text);
    // One `write` may take only part of the text, so the loop goes on with the rest; an error or
    // zero gives up instead of spinning.
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Returns literals only, so the handler neither allocates nor formats.
const char* signal_message(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
            return "fatal signal SIGSEGV";
        case SIGBUS:
            return "fatal signal SIGBUS";
        case SIGFPE:
            return "fatal signal SIGFPE";
        case SIGILL:
            return "fatal signal SIGILL";
        case SIGABRT:
            return "fatal signal SIGABRT";
        default:
            return "fatal signal";
    }
}

void on_fatal_signal(int signal_number) {
    void* frames[max_frames];
    const int count = ::backtrace(frames, max_frames);
    const char* message = signal_message(signal_number);
    ::mkdir(signal_data_dir, 0777);
    ::mkdir(signal_logs_dir, 0700);
    // O_TRUNC drops the earlier record and O_NOFOLLOW refuses a link in the file's place. A failed
    // open skips only the file: the app-log lines and the re-raise still follow.
    const int fd =
        ::open(signal_panic_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        write_text(fd, "?:0:0\n");
        write_text(fd, message);
        write_text(fd, "\n");
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    if (logging_hook.load()) {
        char line[96] = {};
        // At most 88 bytes of message, then the 4 of " @ ?" and a zero byte: 93 of the 96 at the
        // most.
        std::strncat(line, message, sizeof line - 8);
        std::strncat(line, " @ ?", 5);
        log_line_from_signal_handler("panic", line, nullptr, 0);
        log_line_from_signal_handler("panic.bt", "", frames, count);
    }
    // The handler was reset on entry: the re-raised signal ends the process as it would have.
    ::raise(signal_number);
}

void install_signal_handlers() {
    // Static, because the kernel keeps using this memory after the function returns. The alternate
    // stack applies to the calling thread only.
    static std::unique_ptr<char[]> alternate_stack;
    constexpr size_t stack_size = 256 * 1024;
    if (!alternate_stack) {
        // Left untouched: zeroing it would cost every start (a console query too) its pages.
        alternate_stack = std::make_unique_for_overwrite<char[]>(stack_size);
        stack_t stack{};
        stack.ss_sp = alternate_stack.get();
        stack.ss_size = stack_size;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    // SA_ONSTACK lets the handler run even when the normal stack has overflowed. SA_RESETHAND puts
    // the default action back on entry; without it the signal raised at the handler's end would
    // enter the handler again.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        ::sigaction(signal_number, &action, nullptr);
    }
}

// Ends the process after a recorded panic without the SIGABRT handler writing it again.
[[noreturn]] void end_after_panic() {
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void on_terminate() {
    PanicInfo info;
    // Null when terminate was called with no exception in flight; the message then stays unset and
    // the panic log reads "panic".
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            info.message = error.what();
        } catch (const std::string& text) {
            info.message = text;
        } catch (const char* text) {
            // Building a string from a null pointer is undefined, so a thrown null gives an empty
            // message.
            info.message = text ? std::string(text) : std::string();
        } catch (...) {
        }
    }
    info.backtrace = capture_backtrace();
    report_panic(info);
    end_after_panic();
}

}  // namespace

std::string format_panic_log(const PanicInfo& info) {
    return info.location.value_or("?:0:0") + "\n" + info.message.value_or("panic") + "\n" +
           info.backtrace;
}

void write_panic_log(const PanicInfo& info) { write_panic_log_in(data_logs_dir(), info); }

void write_panic_log_in(const std::string& logs_dir, const PanicInfo& info) {
    if (!create_dirs(logs_dir, 0700)) return;
    (void)atomic_write(PathRules::join(logs_dir, panic_file_name), format_panic_log(info));
}

std::string capture_backtrace() {
    void* frames[max_frames];
    const int count = ::backtrace(frames, max_frames);
    std::string text;
    // The symbols come as one allocated block holding both pointers and texts, so a single `free`
    // releases them all. Null leaves the text empty.
    if (char** symbols = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) text += '\n';
            text += symbols[i];
        }
        std::free(symbols);
    }
    return text;
}

void install_panic_hooks() {
    void* prime[1];
    ::backtrace(prime, 1);  // loads the unwinder now, not inside a signal handler
    // The paths are filled in before the handlers go in at the end, since a signal may arrive
    // right after that.
    copy_path(signal_data_dir, data_dir());
    copy_path(signal_logs_dir, data_logs_dir());
    copy_path(signal_panic_path, PathRules::join(data_logs_dir(), panic_file_name));
    std::set_terminate(on_terminate);
    install_signal_handlers();
}

void install_logging_panic_hook() { logging_hook.store(true); }

void report_panic(const PanicInfo& info) {
    if (logging_hook.load()) {
        // The placeholders differ from the panic log's, which has "panic" and "?:0:0" for the same
        // gaps.
        log_line("panic", info.message.value_or("<non-string payload>") + " @ " +
                              info.location.value_or("?"));
        log_line("panic.bt", info.backtrace);
    }
    write_panic_log(info);
}

void internal_failure(std::string_view message, std::source_location where) {
    PanicInfo info;
    // `where` defaults to the caller's position, so the record points at the failing call and not
    // at this function.
    info.location = std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" +
                    std::to_string(where.column());
    info.message = std::string(message);
    info.backtrace = capture_backtrace();
    report_panic(info);
    end_after_panic();
}

}  // namespace tovimar
