/*
 * Drives the switch to and from running as administrator, and the restart that follows, against a
 * temporary Data folder and a PATH that leads to nothing but fake programs. A test usually accepts
 * a confirmation through answer_yes, which stores the setting and leaves a wish in
 * restart_requested, then hands the result of begin_program_restart to run, which polls for the
 * end. The instance lock belongs to the whole process, so a test that claims it must also see it
 * released, by the restart or by hand.
 */
#include "app/program_restart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "data/app_settings.h"
#include "platform/elevation.h"
#include "platform/single_instance.h"
#include "support/scoped_env.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "workspace/confirm_answer.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

// A workspace in a temp Data folder whose PATH holds only the fake programs it is given, with
// its own runtime folder for the instance lock.
struct RestartFixture {
    testing::TempDataDir data;
    testing::TempDir tools;
    testing::TempDir runtime;
    testing::ScopedEnv env;
    WorkspaceState state;

    // The runtime folder is closed to other users because the XDG rules ask for mode 0700 on
    // XDG_RUNTIME_DIR.
    RestartFixture() {
        ::chmod(runtime.path().c_str(), 0700);
        env.set("PATH", tools.path()).set("DISPLAY", ":99").set("XDG_RUNTIME_DIR", runtime.path());
    }
    // A pkexec that only records its arguments and ends with `code`.
    void fake_pkexec(int code) {
        // The script names /bin/sh by its full path and needs only shell built-ins, so it runs
        // although PATH offers no other tool. Its echo joins the arguments with blanks, which is
        // why the record is searched and not compared word by word.
        const std::string path = tools.write(
            "pkexec", "#!/bin/sh\necho \"$@\" > \"" + (tools / "pkexec-args") + "\"\nexit " +
                          std::to_string(code) + "\n");
        ::chmod(path.c_str(), 0755);
    }
    void answer_yes(const std::string& kind) {
        state.pending_confirm = PendingConfirm{"Administrator privileges", "", kind};
        answer_pending_confirm(state, true, {});
    }
    RestartEnd run(const ProgramRestart& restart) {
        // At most 200 polls 25 ms apart, about 5 seconds. After that Running is returned, so a
        // restart that hangs fails the caller's expectation instead of blocking the run.
        for (int i = 0; i < 200; ++i) {
            const RestartEnd end = poll_program_restart(state, restart, {});
            if (end != RestartEnd::Running) return end;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return RestartEnd::Running;
    }
    bool stored_run_as_admin() { return load_app_settings().run_as_administrator; }
};

// No fake is written here, so the lookup of pkexec in the empty tools folder fails before anything
// is stored.
TEST(RunAsAdmin, WithoutPkexecTurningOnIsRefusedAndNothingIsStored) {
    RestartFixture f;
    f.answer_yes("run_as_admin_on");
    EXPECT_EQ(f.state.notes.status_message(),
              "administrator restart unavailable (pkexec is not installed)");
    EXPECT_FALSE(f.state.current_settings.run_as_administrator);
    EXPECT_FALSE(f.stored_run_as_admin());
    EXPECT_FALSE(f.state.restart_requested);
}

TEST(RunAsAdmin, EachAnswerStoresTheSettingAndAsksForItsRestart) {
    RestartFixture f;
    f.fake_pkexec(0);
    f.answer_yes("run_as_admin_on");
    EXPECT_TRUE(f.stored_run_as_admin());
    // The optional has three meanings: empty for no restart, true for an elevated one and false
    // for a normal one. An off answer therefore has to leave false, not an empty value.
    EXPECT_EQ(f.state.restart_requested, std::optional<bool>(true));

    f.state.restart_requested.reset();
    f.answer_yes("run_as_admin_off");
    EXPECT_FALSE(f.stored_run_as_admin());
    EXPECT_EQ(f.state.restart_requested, std::optional<bool>(false));
}

// pkexec's 126 is a declined password prompt, 127 no authorisation.
TEST(ProgramRestart, ADeclinedElevationKeepsThisProcessWithItsLockAndTheSettingOff) {
    for (const int code : {126, 127}) {
        RestartFixture f;
        f.fake_pkexec(code);
        // This stores the setting as on, so the two checks for off further down prove that the
        // failed start took it back.
        f.answer_yes("run_as_admin_on");
        // The claim has to follow the fixture, whose constructor points the lock at the temporary
        // runtime folder.
        ASSERT_EQ(claim_single_instance(), InstanceClaim::First);
        const ProgramRestart restart =
            begin_program_restart(f.state, true, standard_restart_starters());
        EXPECT_EQ(f.run(restart), RestartEnd::Failed) << code;
        EXPECT_TRUE(single_instance_held()) << code;
        EXPECT_FALSE(f.state.current_settings.run_as_administrator) << code;
        EXPECT_FALSE(f.stored_run_as_admin()) << code;
        EXPECT_EQ(f.state.notes.status_message(),
                  "cannot restart the process; close it and reopen manually");
        EXPECT_NE(testing::read_text(f.tools / "pkexec-args").find(f.data.exe_dir()),
                  std::string::npos)
            << "pkexec was not asked to start this program";
        // Without this the second round, for code 127, would not get First from its claim.
        release_single_instance();
    }
}

TEST(ProgramRestart, AnAcceptedElevationLetsTheLockGo) {
    RestartFixture f;
    f.fake_pkexec(0);
    ASSERT_EQ(claim_single_instance(), InstanceClaim::First);
    EXPECT_EQ(f.run(begin_program_restart(f.state, true, standard_restart_starters())),
              RestartEnd::Started);
    EXPECT_FALSE(single_instance_held());
}

TEST(ProgramRestart, ANormalRestartStartsTheCopyWithTheOwnArguments) {
    RestartFixture f;
    std::optional<std::vector<std::string>> started_with;
    const RestartStarters starters{
        .elevated = nullptr,
        .normal = [&](const std::vector<std::string>& args) -> Status {
            started_with = args;
            return {};
        }};
    EXPECT_EQ(f.run(begin_program_restart(f.state, false, starters)), RestartEnd::Started);
    ASSERT_TRUE(started_with);
    EXPECT_FALSE(started_with->empty()) << "the test binary's own arguments were dropped";

    const RestartStarters failing{.elevated = nullptr, .normal = [](const auto&) -> Status {
                                      return Error{"no"};
                                  }};
    // Switched on beforehand so that a wrongly cleared setting would show; it would be off by
    // default.
    f.state.current_settings.run_as_administrator = true;
    EXPECT_EQ(f.run(begin_program_restart(f.state, false, failing)), RestartEnd::Failed);
    EXPECT_TRUE(f.state.current_settings.run_as_administrator)
        << "only a failed elevation turns the setting off";
}

}  // namespace
}  // namespace tovimar
