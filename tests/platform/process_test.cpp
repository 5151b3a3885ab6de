/*
 * Starts real programs such as sh, printf and sleep and compares what comes back with what they
 * were told to do. Blocking runs return one result with the exit code, both captured streams and
 * flags for cut output, timeout and cancellation. Spawned children are waited for by pid, polled
 * through a handle, or noticed by a file they write. Line readers are either read to the end or
 * dropped early, and the child must be gone afterwards.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

TEST(Process, ArgumentsReachTheChildUnchanged) {
    // printf repeats its format for the arguments left over, so three arguments give three pieces,
    // each closed by "|". A shell in between would have expanded $HOME and taken the quotes off q.
    const auto run = run_process({.argv = {"printf", "%s|", "/My Files/a.txt", "$HOME", "'q'"}});
    ASSERT_TRUE(run) << run.error().message;
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_EQ(run->out, "/My Files/a.txt|$HOME|'q'|");
}

TEST(Process, ExitCodesSignalsAndMissingPrograms) {
    EXPECT_EQ(run_process({.argv = {"sh", "-c", "exit 3"}})->exit_code, 3);
    // $$ is the shell's own pid, so sh kills itself. Death by a signal is reported as 128 plus its
    // number, here 137.
    EXPECT_EQ(run_process({.argv = {"sh", "-c", "kill -9 $$"}})->exit_code, 128 + 9);
    const auto missing = run_process({.argv = {"tovimar-no-such-program"}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    const auto pid = spawn_process({.argv = {"true"}});
    ASSERT_TRUE(pid);
    EXPECT_EQ(*wait_process(*pid), 0);
}

TEST(Process, WorkingFolderAndEnvironment) {
    TempDir dir;
    ::setenv("TOVIMAR_PROCESS_TEST_DROP", "x", 1);
    // The parent holds the variable when the child starts, so "gone" can appear only if env_unset
    // took it out of the child's copy.
    const auto run = run_process(
        {.argv = {"sh", "-c", "pwd; echo ${TOVIMAR_A}-${TOVIMAR_PROCESS_TEST_DROP:-gone}"},
         .working_dir = dir.path(),
         .env_set = {{"TOVIMAR_A", "set"}},
         .env_unset = {"TOVIMAR_PROCESS_TEST_DROP"}});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->out, std::filesystem::canonical(dir.path()).string() + "\nset-gone\n");
    ::unsetenv("TOVIMAR_PROCESS_TEST_DROP");
}

TEST(Process, BothStreamsDrainWithoutDeadlockAndStayBounded) {
    // The child fills stderr before it writes to stdout. A pipe holds far less than 3000000 bytes,
    // so reading stdout to its end first would block both sides. The limit counts per stream, and
    // reading goes on past it so that the child can still exit with 0.
    const auto run = run_process(
        {.argv = {"sh", "-c", "head -c 3000000 /dev/zero >&2; head -c 3000000 /dev/zero"}},
        {.max_output_bytes = 1000000});
    ASSERT_TRUE(run);
    EXPECT_EQ(run->exit_code, 0);
    EXPECT_EQ(run->out.size(), 1000000u);
    EXPECT_EQ(run->err.size(), 1000000u);
    EXPECT_TRUE(run->truncated);
}

TEST(Process, TimeoutAndCancelEndTheWholeGroup) {
    // The background sleep inherits the output pipes. If only the shell were ended, a reader
    // waiting for end of file could hang for 30 seconds.
    const auto timed =
        run_process({.argv = {"sh", "-c", "sleep 30 & sleep 30"}, .new_session = true},
                    {.timeout = std::chrono::milliseconds(100)});
    ASSERT_TRUE(timed);
    EXPECT_TRUE(timed->timed_out);
    EXPECT_EQ(timed->exit_code, 128 + 15);
    // The flag is set before the start, so no second thread is needed to cancel.
    std::atomic<bool> cancel{true};
    const auto cancelled = run_process({.argv = {"sleep", "30"}}, {.cancel = &cancel});
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->cancelled);
}

TEST(FindOnPath, FirstExecutableRegularFileWins) {
    TempDir dir;
    const std::string plain = dir.write("a/tool", "not executable");
    const std::string second = dir.write("b/tool", "#!/bin/sh\n");
    ::chmod(second.c_str(), 0755);
    const std::string third = dir.write("c/tool", "#!/bin/sh\n");
    ::chmod(third.c_str(), 0755);
    std::filesystem::create_directories(dir / "d/tool");
    // The search passes empty elements, a folder named tool and a file without execute permission
    // before it reaches b, which must win over c.
    const std::string path =
        "::" + (dir / "d") + ":" + (dir / "a") + "::" + (dir / "b") + ":" + (dir / "c");
    EXPECT_EQ(find_on_path("tool", path), second);
    EXPECT_EQ(find_on_path("tool", ""), std::nullopt);
    EXPECT_EQ(find_on_path("missing", path), std::nullopt);
    // b/tool does exist below this folder, so simply joining the two would find it; a name with a
    // slash is not searched for.
    EXPECT_EQ(find_on_path("b/tool", dir.path()), std::nullopt);
    EXPECT_EQ(find_on_path("tool.exe", path), std::nullopt) << "no .exe retry";
}

}  // namespace
}  // namespace tovimar

namespace tovimar {
namespace {

TEST(Process, DetachedChildRunsOnItsOwn) {
    testing::TempDir dir;
    const std::string marker = dir / "ran";
    ASSERT_TRUE(spawn_detached({.argv = {"sh", "-c", "echo $$ > \"$0\"", marker}}));
    // The redirection creates the file before echo fills it, so the loop waits for content, not
    // existence, for about 5 seconds at most.
    for (int i = 0; i < 500 && testing::read_text(marker).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(testing::read_text(marker).empty());
    EXPECT_FALSE(spawn_detached({.argv = {"tovimar-no-such-program"}}));
}

TEST(Process, WatchedDetachedChildReportsItsExit) {
    struct Case {
        std::string script;
        int code;
    } cases[] = {{"exit 126", 126}, {"exit 0", 0}, {"kill -9 $$", 128 + 9}};
    for (const Case& c : cases) {
        auto child = spawn_detached_watched({.argv = {"sh", "-c", c.script}});
        ASSERT_TRUE(child);
        while ((*child)->running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ((*child)->code(), c.code) << c.script;
    }
}

}  // namespace
}  // namespace tovimar

namespace tovimar {
namespace {

TEST(ProcessLines, LinesAsTheyComeAndTheLastOneWithoutABreak) {
    // Only "\n" ends a line, so "\r" stays in the text, and an empty line is a value different
    // from the end. "long line" comes back whole although it is longer than the 4 passed here.
    auto child = ProcessLines::start({.argv = {"sh", "-c", "printf 'a\\r\\n\\nlong line\\nend'; echo x >&2"}}, 4);
    ASSERT_TRUE(child) << child.error().message;
    std::vector<std::string> lines;
    while (std::optional<std::string> line = (*child)->next_line()) lines.push_back(*line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a\r", "", "long line", "end"}));
    EXPECT_FALSE(ProcessLines::start({.argv = {"/nonexistent/tool"}}));
}

// However the reader stops, the child is ended and reaped: no process and no zombie is left.
TEST(ProcessLines, StoppingEarlyEndsAndReapsTheChild) {
    testing::TempDir dir;
    const std::string pid_file = dir / "pid";
    for (const bool finish_by_hand : {true, false}) {
        {
            // exec keeps the shell's pid, so the file names the process being read. The pid is
            // written before yes starts, so the first "y" proves that the file is filled.
            auto child = ProcessLines::start(
                {.argv = {"sh", "-c", "echo $$ > '" + pid_file + "'; exec yes"}});
            ASSERT_TRUE(child);
            EXPECT_EQ((*child)->next_line(), "y");
            if (finish_by_hand) (*child)->finish();
        }
        const pid_t pid = std::stoi(testing::read_text(pid_file));
        // Signal 0 only asks whether the pid exists, and a zombie still counts as existing. ESRCH
        // therefore shows that the child was reaped as well as ended.
        EXPECT_NE(::kill(pid, 0), 0) << "child " << pid << " still there";
        EXPECT_EQ(errno, ESRCH);
    }
}

}  // namespace
}  // namespace tovimar
