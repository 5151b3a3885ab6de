/*
 * Tests restarting the program as root through pkexec, and finding out which user asked for it. A
 * fixture points the environment, the executable path and the instance lock at a temp folder,
 * where a fake pkexec records its arguments and then plays one outcome. The lock ties the steps
 * together: the relaunch gives it up for the elevated copy and holds it again when the start is
 * refused.
 */
#include "platform/elevation.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/paths.h"
#include "platform/single_instance.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// A temp world for one relaunch: an executable's folder, a runtime folder holding our instance
// lock, a display, and a fake pkexec on PATH that records what it was given.
class ElevationRelaunch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : saved_names_) {
            const char* value = std::getenv(name);
            // nullopt stands for a variable that was not set, so TearDown can unset it instead of
            // leaving it empty.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("XDG_RUNTIME_DIR", (temp_ / "run").c_str(), 1);
        ::mkdir((temp_ / "run").c_str(), 0700);
        ::setenv("DISPLAY", ":99", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("XAUTHORITY");
        ::setenv("PATH", (temp_ / "bin").c_str(), 1);
        // Makes the bin folder exist, so PATH names a real folder without a pkexec until a test
        // installs one.
        temp_.write("bin/.keep", "");
        exe_ = temp_.write("My App/tovimar", "");
        override_exe_path_for_tests(exe_);
        // Claimed after XDG_RUNTIME_DIR is set, because the lock is to lie in the temp runtime
        // folder.
        ASSERT_EQ(claim_single_instance(), InstanceClaim::First);
    }

    void TearDown() override {
        // The lock and the path override belong to the whole process and would otherwise carry
        // over into the next test.
        release_single_instance();
        clear_exe_path_override();
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) {
                ::setenv(saved_names_[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(saved_names_[i]);
            }
        }
    }

    // The fake records its folder and its arguments, one a line, then runs `tail`.
    void install_fake_pkexec(const std::string& tail) {
        // PATH holds nothing but the temp bin folder, so scripts have to use full program paths or
        // shell builtins.
        const std::string path = temp_.write(
            "bin/pkexec", "#!/bin/sh\npwd > '" + temp_ / "pwd" + "'\nprintf '%s\\n' \"$@\" > '" +
                              temp_ / "argv" + "'\n" + tail + "\n");
        ::chmod(path.c_str(), 0755);
    }

    std::string lock_path() const { return instance_lock_path(temp_ / "run/tovimar"); }

    const char* saved_names_[5] = {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY",
                                   "PATH"};
    // Runs parallel to saved_names_: entry i is the earlier value of name i.
    std::vector<std::optional<std::string>> saved_;
    testing::TempDir temp_;
    std::string exe_;
};

TEST_F(ElevationRelaunch, ArgumentsStayWholeAndTheExeFolderIsTheWorkingFolder) {
    install_fake_pkexec("exit 0");
    EXPECT_TRUE(relaunch_elevated({"--reveal", "/My Files/a.txt"}));
    // pkexec starts its program with a cleaned environment, so env sets the display and runtime
    // folder again. WAYLAND_DISPLAY and XAUTHORITY are unset here and therefore absent, and the
    // path with a space stays on one line.
    const std::string expected = "/usr/bin/env\nDISPLAY=:99\nXDG_RUNTIME_DIR=" + temp_ / "run" +
                                 "\n" + exe_ + "\n--reveal\n/My Files/a.txt\n";
    EXPECT_EQ(testing::read_text(temp_ / "argv"), expected);
    EXPECT_EQ(testing::read_text(temp_ / "pwd"), temp_ / "My App\n");
}

TEST_F(ElevationRelaunch, DeclinedOrNotAuthorisedTakesTheLockBack) {
    // pkexec exits with 126 when the user dismisses the dialog and with 127 when authorisation is
    // not obtained.
    for (const int code : {126, 127}) {
        install_fake_pkexec("exit " + std::to_string(code));
        EXPECT_FALSE(relaunch_elevated({"--x"})) << code;
        EXPECT_TRUE(single_instance_held()) << code;
        // Asks the lock itself, so it must really be taken again and not just be remembered as
        // held.
        EXPECT_EQ(try_instance_lock(temp_ / "run/tovimar").claim, InstanceClaim::Second);
    }
}

TEST_F(ElevationRelaunch, CopyHoldingTheLockCountsAsStarted) {
    // The fake takes the instance lock like the elevated copy would, until told to end.
    const std::string release = temp_ / "release";
    ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);
    // flock -n gives up at once if the lock is taken, so its success shows that the relaunch let
    // go first. cat then waits on the fifo and keeps the lock held.
    install_fake_pkexec("exec /usr/bin/flock -n '" + lock_path() + "' /bin/cat '" + release + "'");
    EXPECT_TRUE(relaunch_elevated({}));
    EXPECT_FALSE(single_instance_held());
    // The fake may not have opened its end yet (ENXIO): the lock is taken before `cat` starts.
    int writer = -1;
    for (int i = 0; i < 1000 && writer < 0; ++i) {
        // Without O_NONBLOCK this open would block until cat is reading. Closing the descriptor
        // later gives cat its end of file, which ends it and frees the lock.
        writer = ::open(release.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GE(writer, 0);
    ::close(writer);
}

TEST_F(ElevationRelaunch, WithoutPkexecOrDisplayNothingIsStarted) {
    EXPECT_FALSE(relaunch_elevated({"--x"}));
    EXPECT_TRUE(single_instance_held());

    install_fake_pkexec("exit 0");
    ::unsetenv("DISPLAY");
    EXPECT_FALSE(relaunch_elevated({"--x"}));
    // The fake writes this file whenever it runs, so no text means it was never started.
    EXPECT_FALSE(testing::read_text(temp_ / "argv").size() > 0);
    EXPECT_TRUE(single_instance_held());
}

TEST(Elevation, ElevatingUserComesFromPkexecThenSudo) {
    // An empty or non-numeric PKEXEC_UID falls through to SUDO_UID, while a uid of 0 names no
    // elevating user.
    struct Case {
        std::optional<std::string> pkexec_uid, sudo_uid;
        std::optional<uid_t> user;
    } cases[] = {
        {"1000", "1001", 1000},
        {std::nullopt, "1001", 1001},
        {"", "1001", 1001},
        {"x7", "1001", 1001},
        {"0", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        testing::ScopedEnv env;
        env.set("PKEXEC_UID", c.pkexec_uid).set("SUDO_UID", c.sudo_uid);
        // The variables count only in a process running as root; otherwise no elevating user is
        // expected, and the invoking user is the effective one.
        const std::optional<uid_t> expected = ::geteuid() == 0 ? c.user : std::nullopt;
        EXPECT_EQ(elevating_user_id(), expected)
            << c.pkexec_uid.value_or("-") << " " << c.sudo_uid.value_or("-");
        EXPECT_EQ(invoking_user_id(), expected.value_or(::geteuid()));
    }
}

}  // namespace
}  // namespace tovimar
