/*
 * Runs real shell lines through run_shell_command and checks the ok, exit_code, output and error
 * it returns. The cases without a cancel go through run; the cancel case calls the function
 * itself, because it must hold the flag that a second thread sets. The tests rely on /proc and on
 * the usual command-line tools.
 */
#include "ops/shell_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using Clock = std::chrono::steady_clock;

ShellCommandResult run(const std::string& line, const std::string& folder, bool capture) {
    std::atomic<bool> cancel{false};
    return run_shell_command({line, {}}, folder, capture, cancel);
}

// Ended and reaped, or a zombie left for init: either way it runs no more.
bool process_gone(pid_t pid) {
    // The state is the third field split at blanks, which holds while the command name has no
    // blank in it, as with sleep.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_text, name, state;
    if (!(stat >> pid_text >> name >> state)) return true;
    return state == "Z";
}

std::string numbered_lines(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += std::to_string(i) + (i < to ? "\n" : "");
    return out;
}

TEST(ShellCommand, CaptureKeepsTheLastFortyLinesAndEightThousandCharacters) {
    testing::TempDir dir;
    const ShellCommandResult lines = run("seq 1 100", dir.path(), true);
    ASSERT_TRUE(lines.ok) << lines.error;
    EXPECT_EQ(lines.output, numbered_lines(61, 100));

    // 9999 times a plus one b make 10000 characters; the last 8000 are 7999 a and the b.
    const ShellCommandResult wide =
        run("head -c 9999 /dev/zero | tr '\\0' a; printf b", dir.path(), true);
    EXPECT_EQ(wide.output, std::string(7999, 'a') + "b");

    const ShellCommandResult both = run("echo out; echo err >&2; exit 2", dir.path(), true);
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_EQ(both.output, "out\n\nerr");  // standard output keeps its own line break
    EXPECT_EQ(run("pwd", dir.path(), true).output, dir.path());
    EXPECT_EQ(run("cat", dir.path(), true).output, "");  // no standard input
}

TEST(ShellCommand, FiftyMegabytesOfOutputKeepOnlyTheTail) {
    testing::TempDir dir;
    const ShellCommandResult big =
        run("head -c 52428800 /dev/zero | tr '\\0' x; echo; echo last", dir.path(), true);
    ASSERT_TRUE(big.ok);
    // "\nlast" takes 5 of the 8000 characters. The line break after last is dropped before the
    // limit is applied, or one x fewer would remain.
    EXPECT_EQ(big.output, std::string(8000 - 5, 'x') + "\nlast");
}

TEST(ShellCommand, PlainModeSendsOutputAwayAndGivesTheExitCode) {
    testing::TempDir dir;
    const ShellCommandResult plain = run("echo hi; touch made; exit 3", dir.path(), false);
    // ok means that the command ran; a non-zero exit code does not clear it.
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.exit_code, 3);
    EXPECT_EQ(plain.output, "");
    EXPECT_TRUE(std::ifstream(dir / "made").good());
}

TEST(ShellCommand, CancelEndsTheWholeGroupInBothModes) {
    testing::TempDir dir;
    for (const bool capture : {false, true}) {
        std::atomic<bool> cancel{false};
        const std::string pid_file = dir / (capture ? "capture.pid" : "plain.pid");
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            cancel.store(true);
        });
        const auto started = Clock::now();
        const ShellCommandResult result = run_shell_command(
            {"sleep 100 & echo $! > " + pid_file + "; wait", {}}, dir.path(), capture, cancel);
        // Joined before the first assertion that can return early, since destroying a joinable
        // thread ends the program.
        stopper.join();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "cancelled");
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        std::ifstream in(pid_file);
        pid_t sleeper = 0;
        // With the number left at 0 there would be no such /proc entry, and the sleep would
        // wrongly count as gone.
        ASSERT_TRUE(in >> sleeper);
        bool gone = false;
        for (int i = 0; i < 100 && !gone; ++i) {
            gone = process_gone(sleeper);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(gone) << "the group's sleep lives on, capture " << capture;
    }
}

TEST(ShellCommand, AMissingFolderFailsWithItsReason) {
    const ShellCommandResult result = run("true", "/nonexistent-folder-xyz", true);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace tovimar
