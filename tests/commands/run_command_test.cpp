/*
 * Checks a typed command line from its text to its outcome. The first tests cover the pure
 * helpers: titles, history, completion, failure text and the splitting of console programs. The
 * others submit lines through the prompt, poll until the run has ended, then read the status, the
 * activity task and the files left behind. Lines that start a shell go to a terminal emulator
 * instead, which a recording script plays here. The last test covers the search of PATH for
 * executables.
 */
#include "commands/run_command_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "command_fixture.h"
#include "commands/run_command_line.h"
#include "platform/path_executables.h"
#include "support/scoped_env.h"

namespace tovimar {
namespace {

using testing::CommandFixture;

// Runs finish only when they are collected, so this keeps collecting for about ten seconds at
// most. It gives up without failing; the caller's own checks then notice.
void wait_for_runs(WorkspaceState& state) {
    for (int i = 0; i < 1000 && state.command_runs.pending(); ++i) {
        take_command_runs(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Goes through the prompt as a user would: open it with the capture choice, fill in the line,
// submit.
void submit(CommandFixture& f, const std::string& line, bool capture) {
    open_run_command_prompt(f.state, capture);
    set_run_command_text(f.state, line);
    submit_run_command(f.state);
}

TEST(RunCommandLine, TitleHistoryCompletionAndExitText) {
    EXPECT_EQ(run_command_title(std::string(48, 'a')), std::string(48, 'a'));
    // 48 characters fit; a 49th is cut off and replaced by an ellipsis.
    EXPECT_EQ(run_command_title(std::string(49, 'a')), std::string(48, 'a') + "\u2026");
    EXPECT_EQ(run_command_title(std::string(50, 'e') + "\u00e9"),
              std::string(48, 'e') + "\u2026");

    std::vector<std::string> history;
    remember_run_command(history, "ls");
    remember_run_command(history, "ls");
    EXPECT_EQ(history, std::vector<std::string>{"ls"});
    // With "ls" this makes 31 entries. The list holds 30, so the oldest one falls out and c0 comes
    // first.
    for (int i = 0; i < 30; ++i) remember_run_command(history, "c" + std::to_string(i));
    ASSERT_EQ(history.size(), 30u);
    EXPECT_EQ(history.front(), "c0");
    EXPECT_EQ(history.back(), "c29");

    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) names.push_back("no" + std::to_string(10 + i));
    names.insert(names.begin(), "Notes");
    // Thirteen names match, as leading blanks and case are ignored, but at most eight are offered.
    EXPECT_EQ(complete_command_names("  NO", names).size(), 8u);
    EXPECT_EQ(complete_command_names("  NO", names).front(), "Notes");
    // Nothing is offered once a blank follows the word, when it holds a "$" or a slash, or when
    // there is no word.
    for (const char* none : {"no x", "no ", "$no", "./no", "", "   "}) {
        EXPECT_TRUE(complete_command_names(none, names).empty()) << none;
    }

    EXPECT_EQ(shell_exit_failure_text(2, "\nword"), "exit 2 \u2014 word");
    // The text is the last line that is not blank, trimmed, so "b" is taken and not "a".
    EXPECT_EQ(shell_exit_failure_text(2, "a\n  b  \n\n"), "exit 2 \u2014 b");
    EXPECT_EQ(shell_exit_failure_text(1, ""), "exit 1");
    EXPECT_EQ(shell_exit_failure_text(1, std::string(100, 'z')), "exit 1 \u2014 " + std::string(80, 'z'));
}

TEST(RunCommandLine, ConsoleProgramsByTheirExactName) {
    // Quotes come off the program's name only. The rest is split at blanks with quotes kept, so 'a
    // b' turns into two arguments.
    EXPECT_EQ(console_program_argv("\"/usr/bin/bash\" -l  'a b'", {}),
              (std::vector<std::string>{"/usr/bin/bash", "-l", "'a", "b'"}));
    // Placeholders count from zero and are replaced only as whole words: $1 is the second path,
    // x$0 stays as typed, $@ gives both paths, and $7 has no path and disappears.
    EXPECT_EQ(console_program_argv("bash $1 x$0 $@ $7", {"/a b", "/$(c)"}),
              (std::vector<std::string>{"bash", "/$(c)", "x$0", "/a b", "/$(c)"}));
    EXPECT_TRUE(console_program_argv("tmux", {}));
    // Only the first word decides, case and extension count, and a placeholder there is not filled
    // in.
    for (const char* other : {"Bash", "bash.exe", "echo bash", "   ", "$0"}) {
        EXPECT_FALSE(console_program_argv(other, {"/bin/bash"})) << other;
    }
}

TEST(RunCommand, CapturedLineOnTheSelectionFinishesItsTask) {
    CommandFixture f;
    f.dir.write("a b.txt", "hello");
    f.point_at("a b.txt");
    // $0 stands for the selected file. Its name holds a space and still reaches cp as one
    // argument, though the line does not quote it.
    submit(f, "cp $0 copied.txt && cat copied.txt", true);
    EXPECT_FALSE(f.state.run_command_open);
    ASSERT_EQ(f.state.activity.tasks().size(), 1u);
    EXPECT_EQ(f.state.activity.tasks()[0].title, "cp $0 copied.txt && cat copied.txt");
    EXPECT_EQ(f.state.activity.tasks()[0].kind_label, "Command");
    wait_for_runs(f.state);
    EXPECT_EQ(f.status(), "command finished");
    const BackgroundTask& task = f.state.activity.tasks()[0];
    EXPECT_EQ(task.state, TaskState::Done);
    EXPECT_EQ(task.output, "hello");
    EXPECT_EQ(testing::read_text(f.dir / "copied.txt"), "hello");
    EXPECT_EQ(f.state.run_command_history, std::vector<std::string>{"cp $0 copied.txt && cat copied.txt"});
}

TEST(RunCommand, NamesNeverRunAndFailuresCarryTheLastLine) {
    CommandFixture f;
    // The name is itself a command substitution. If it were pasted into the line as shell text, a
    // file called pwned would appear.
    f.dir.write("$(touch pwned)", "");
    f.point_at("$(touch pwned)");
    submit(f, "ls \"$0\" && printf 'x\\nword\\n' && exit 2", true);
    wait_for_runs(f.state);
    EXPECT_FALSE(std::ifstream(f.dir / "pwned").good());
    EXPECT_EQ(f.status(), "command failed (exit 2)");
    EXPECT_EQ(f.state.activity.tasks()[0].state, TaskState::Failed);
    EXPECT_EQ(f.state.activity.tasks()[0].status, "exit 2 \u2014 word");

    submit(f, "   ", false);
    EXPECT_EQ(f.status(), "command input cancelled");
}

TEST(RunCommand, CancellingTheTaskStopsThePlainRun) {
    CommandFixture f;
    submit(f, "sleep 100", false);
    ASSERT_EQ(f.state.activity.tasks().size(), 1u);
    f.state.activity.cancel_task(f.state.activity.tasks()[0].id);
    // Timed from after the cancel: the sleep must end within 3 seconds, not after its own 100.
    const auto started = std::chrono::steady_clock::now();
    wait_for_runs(f.state);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    EXPECT_EQ(f.status(), "command cancelled");
}

TEST(RunCommand, ShellsOpenInTheTerminalEmulatorOrSayThereIsNone) {
    CommandFixture f;
    testing::TempDir bin;
    const std::string record = bin / "argv.txt";
    bin.write("x-terminal-emulator",
              "#!/bin/sh\npwd > " + record + "\nfor a in \"$@\"; do echo \"$a\" >> " + record +
                  "; done\n");
    ASSERT_EQ(::chmod((bin / "x-terminal-emulator").c_str(), 0755), 0);
    {
        testing::ScopedEnv env;
        env.set("PATH", bin.path() + ":/usr/bin:/bin").set("TERMINAL", std::nullopt);
        submit(f, "bash -l", false);
        wait_for_runs(f.state);
        EXPECT_EQ(f.status(), "opened bash -l");
        // The status can say "opened" while the script is still writing, so wait up to two seconds
        // for the last argument.
        for (int i = 0; i < 200 && testing::read_text(record).find("-l\n") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(testing::read_text(record), f.dir.path() + "\n-e\nbash\n-l\n");
    }
    {
        testing::ScopedEnv env;
        // The only folder on PATH now holds no terminal emulator, and TERMINAL names none.
        env.set("PATH", f.dir.path()).set("TERMINAL", std::nullopt);
        submit(f, "bash", false);
        wait_for_runs(f.state);
        EXPECT_EQ(f.status(), "command failed: no terminal emulator found");
    }
    EXPECT_TRUE(f.state.activity.tasks().empty());
}

TEST(PathExecutables, RegularExecutableFilesOfEachFolderSortedOnce) {
    testing::TempDir one, two;
    for (const char* name : {"Zed", "alpha", "tool.exe"}) {
        one.write(name, "");
        ::chmod((one / name).c_str(), 0755);
    }
    one.write("plain.txt", "");
    two.write("alpha", "");
    ::chmod((two / "alpha").c_str(), 0700);
    ::mkdir((two / "folder").c_str(), 0755);
    // The second alpha, the folder and the file without an execute bit are left out; the empty and
    // the missing PATH entries add nothing. Byte order puts the capital Z before the small
    // letters.
    EXPECT_EQ(list_path_executables_in(one.path() + "::" + two.path() + ":/nonexistent"),
              (std::vector<std::string>{"Zed", "alpha", "tool.exe"}));
}

}  // namespace
}  // namespace tovimar
