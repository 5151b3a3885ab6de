/*
 * Checks what a dying process leaves behind: a panic log, and an app log entry when that log is
 * open. Crashes happen in a forked child, and the parent then reads the wait status and the files
 * the child wrote. The cases cover a reported internal failure, uncaught exceptions and fatal
 * signals, and in each the process must still end by the expected signal.
 */
#include "app/panic.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "data/app_log.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// Runs `body` in a child process whose Data folder is `app/Data`, with the hooks installed and
// an app log open; gives the child's wait status.
int run_child(const testing::TempDir& app, bool with_app_log, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        override_exe_path_for_tests(app / "tovimar");
        install_panic_hooks();
        if (with_app_log) {
            // fork copies the parent's memory, so log state left by earlier tests is reset before
            // the child opens its own.
            reset_app_log_for_tests();
            open_app_log();
            install_logging_panic_hook();
        }
        // An exception must not reach the test framework's own handler in the child.
        [&]() noexcept { body(); }();
        ::_exit(0);
    }
    // An exit through _exit(0) also gives 0, so a body that fails to crash is caught by the
    // WIFSIGNALED checks.
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

std::string panic_log(const testing::TempDir& app) {
    return testing::read_text(app / "Data/logs/tovimar-panic.log");
}

// Returns the first matching log, found by prefix because the rest of the name varies. Without a
// match the text is empty, but a missing log folder makes the iterator throw.
std::string app_log(const testing::TempDir& app) {
    for (const auto& entry : std::filesystem::directory_iterator(app / "Data/logs")) {
        if (entry.path().filename().string().starts_with("monitor-")) {
            return testing::read_text(entry.path().string());
        }
    }
    return {};
}

TEST(PanicLog, SecondPanicReplacesTheFirst) {
    testing::TempDir temp;
    const std::string logs = temp / "Data/logs";
    write_panic_log_in(logs, {"a.cpp:1:2", "first", "frame 1\nframe 2"});
    // The absent message is written as "panic". The exact comparison shows that location, message
    // and backtrace are joined by newlines and that nothing of the first report remains.
    write_panic_log_in(logs, {"b.cpp:3:4", std::nullopt, "frame 9"});
    EXPECT_EQ(testing::read_text(logs + "/tovimar-panic.log"), "b.cpp:3:4\npanic\nframe 9");
}

TEST(PanicLog, InternalFailureRecordsWhereAndWhat) {
    testing::TempDir app;
    const int status = run_child(app, true, [] { internal_failure("state went wrong"); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
    const std::string text = panic_log(app);
    // The recorded location is this file, the caller of internal_failure. Its path may be relative
    // or absolute depending on how the build names sources, so both forms pass.
    EXPECT_TRUE(text.starts_with("tests/app/panic_test.cpp:") ||
                text.find("/tests/app/panic_test.cpp:") != std::string::npos)
        << text;
    EXPECT_NE(text.find("\nstate went wrong\n"), std::string::npos) << text;
    const std::string log = app_log(app);
    EXPECT_NE(log.find("[panic] state went wrong @ "), std::string::npos) << log;
    EXPECT_NE(log.find("[panic.bt] "), std::string::npos) << log;
}

TEST(PanicLog, UncaughtExceptionsGiveTheirTextOrPanic) {
    // An exception's text is available only for the runtime_error. The int and the bare terminate
    // have none, and the two logs then use different placeholders.
    struct Case {
        std::function<void()> raise;
        std::string file_message, log_message;
    } cases[] = {
        {[] { throw std::runtime_error("disk on fire"); }, "disk on fire", "disk on fire"},
        {[] { throw 42; }, "panic", "<non-string payload>"},
        {[] { std::terminate(); }, "panic", "<non-string payload>"},
    };
    for (const Case& c : cases) {
        testing::TempDir app;
        const int status = run_child(app, true, c.raise);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT);
        const std::string text = panic_log(app);
        // An uncaught exception carries no source location, so the panic log shows ?:0:0 and the
        // app log a single question mark.
        EXPECT_TRUE(text.starts_with("?:0:0\n" + c.file_message + "\n")) << text;
        EXPECT_NE(app_log(app).find("[panic] " + c.log_message + " @ ?\r\n"), std::string::npos)
            << app_log(app);
    }
}

TEST(PanicLog, FatalSignalLeavesABacktraceAndEndsByTheSignal) {
    for (const int signal_number : {SIGSEGV, SIGFPE}) {
        testing::TempDir app;
        const int status = run_child(app, true, [&] { ::raise(signal_number); });
        // The handler must not swallow the signal or turn it into an exit code: the parent has to
        // see death by the same signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        const std::string text = panic_log(app);
        EXPECT_TRUE(text.starts_with("?:0:0\nfatal signal SIG")) << text;
        EXPECT_NE(text.find("test_app"), std::string::npos) << text;  // a frame of ours
        const std::string log = app_log(app);
        EXPECT_NE(log.find("[panic] fatal signal SIG"), std::string::npos) << log;
        EXPECT_NE(log.find(" @ ?\r\n"), std::string::npos) << log;
        EXPECT_NE(log.find("[panic.bt] "), std::string::npos) << log;
    }
}

TEST(PanicLog, RealSegfaultWithoutAppLogStillWritesThePanicLog) {
    testing::TempDir app;
    const int status = run_child(app, false, [] {
        // volatile keeps the compiler from dropping the null write, so a real fault occurs instead
        // of a raised signal.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    // The panic log must not depend on the app log, which was never opened in this child.
    EXPECT_TRUE(panic_log(app).starts_with("?:0:0\nfatal signal SIGSEGV\n"));
}

}  // namespace
}  // namespace tovimar
