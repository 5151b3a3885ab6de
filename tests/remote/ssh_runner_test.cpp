/*
 * Checks run_ssh, the askpass grant and the remote listing calls from two sides. A recording
 * script named ssh shows which arguments and environment a target turns into, without any network,
 * while the SshServer tests log in to a running sshd and look at output, error texts and time
 * limits. Runs normally use ControlMaster=auto, so a later run can ride on the connection of an
 * earlier one. Tests that need a login of their own therefore set SshRunOptions::fresh, and the
 * relay tests change the target's port to put a breakable link in between.
 */
#include "remote/ssh_runner.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "data/app_log.h"
#include "platform/askpass_broker.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "remote/remote_listing.h"
#include "support/scoped_env.h"
#include "support/sshd_fixture.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
using namespace std::chrono_literals;

// Each piece ends at a NUL, so text after the last NUL is dropped, while an empty argument stays
// as an empty string: "a\0\0b\0" gives "a", "" and "b".
std::vector<std::string> split_nul(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

bool contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A stand-in "ssh" on PATH that writes down its arguments and environment.
class RecordingSsh : public ::testing::Test {
protected:
    // PATH holds only bin_, so run_ssh finds the script as its ssh. The script names /usr/bin/env
    // in full because that PATH would not find it. Arguments are written NUL-terminated, which
    // keeps spaces, quotes and newlines inside them intact. DISPLAY is overridden so that a
    // DISPLAY=1 in the record comes from run_ssh and not from the machine running the tests.
    void SetUp() override {
        ::chmod(runtime_.path().c_str(), 0700);
        const std::string script =
            bin_.write("ssh", "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + (out_ / "argv") +
                                  "'\n/usr/bin/env -0 > '" + (out_ / "env") + "'\n");
        ::chmod(script.c_str(), 0755);
        env_.set("PATH", bin_.path()).set("XDG_RUNTIME_DIR", runtime_.path()).set("DISPLAY", {});
    }
    // The script overwrites its two files on each start, so argv() and env() describe the latest
    // run only and must be read before the next one.
    std::vector<std::string> argv() const { return split_nul(testing::read_text(out_ / "argv")); }
    std::vector<std::string> env() const { return split_nul(testing::read_text(out_ / "env")); }

    TempDir bin_, out_, runtime_;
    ScopedEnv env_;
};

TEST_F(RecordingSsh, EachLoginModeGetsItsArgumentsAndEnvironment) {
    struct Case {
        const char* key_path;
        const char* password;
        std::vector<std::string> auth_args;
        bool askpass;
    };
    // The key path is trimmed, and a key wins over a password: the second case has both and still
    // expects the key arguments without askpass. A key path of blanks counts as no key, so the
    // third case falls to the password. With neither, BatchMode=yes keeps ssh from asking for
    // anything.
    const Case cases[] = {
        {"  /keys/my key  ",
         "",
         {"-i", "/keys/my key", "-o", "BatchMode=yes", "-o", "IdentitiesOnly=yes"},
         false},
        {"/keys/k",
         "pw 'x'",
         {"-i", "/keys/k", "-o", "BatchMode=yes", "-o", "IdentitiesOnly=yes"},
         false},
        {"   ", "pw 'x' $y\r\n", {}, true},
        {"", "", {"-o", "BatchMode=yes"}, false},
    };
    for (const Case& c : cases) {
        RemoteTarget target{"example.org", "bob", c.password, c.key_path, "/srv", 2222};
        const Result<std::string> ran = run_ssh(target, "ls -la -- '/srv'");
        ASSERT_TRUE(ran.ok()) << c.key_path << ": " << ran.error().message;
        const std::vector<std::string> args = argv();
        const std::vector<std::string> common = {"-o", "StrictHostKeyChecking=accept-new",
                                                 "-o", "ConnectTimeout=12",
                                                 "-o", "NumberOfPasswordPrompts=1",
                                                 "-o", "ServerAliveInterval=5",
                                                 "-o", "ServerAliveCountMax=3"};
        // The shortest command line has 20 arguments: 10 common, 6 for connection sharing, 2 for
        // the port, then destination and command. The check comes first because the fixed indexes
        // and the auth range below rely on that length.
        ASSERT_GE(args.size(), common.size() + 10);
        EXPECT_TRUE(std::equal(common.begin(), common.end(), args.begin()));
        EXPECT_EQ(args[common.size() + 1], "ControlMaster=auto");
        EXPECT_EQ(args[common.size() + 3], "ControlPersist=60");
        // The port follows three "-o" pairs, so it sits at 10 + 6 = 16. Login arguments then run
        // from 18 up to the last two; with exactly 20 arguments that range is empty, as the
        // password case expects.
        const size_t port_at = common.size() + 6;
        EXPECT_EQ(args[port_at], "-p");
        EXPECT_EQ(args[port_at + 1], "2222");
        const std::vector<std::string> auth(args.begin() + port_at + 2, args.end() - 2);
        EXPECT_EQ(auth, c.auth_args) << c.key_path;
        EXPECT_EQ(args[args.size() - 2], "bob@example.org");
        EXPECT_EQ(args.back(), "ls -la -- '/srv'");

        const std::vector<std::string> environment = env();
        // The askpass variables must be present for the password login and absent for the others,
        // hence the comparison with a flag instead of a plain EXPECT_TRUE.
        EXPECT_EQ(contains(environment, "SSH_ASKPASS_REQUIRE=force"), c.askpass) << c.key_path;
        EXPECT_EQ(contains(environment, "DISPLAY=1"), c.askpass);
        EXPECT_EQ(contains(environment, "SSH_ASKPASS=" + current_exe_path().value_or("?")),
                  c.askpass);
        std::vector<std::string> everything = args;
        everything.insert(everything.end(), environment.begin(), environment.end());
        // Both passwords in the table start with pw 'x', so this one search covers the unused
        // password beside a key as well as the one handed over through askpass.
        for (const std::string& text : everything) {
            EXPECT_EQ(text.find("pw 'x'"), std::string::npos) << text;
        }
    }
}

TEST_F(RecordingSsh, FreshChildrenUseNoMasterAndOddDestinationsAreRefused) {
    RemoteTarget target{"example.org", "bob", "", "", ".", 22};
    SshRunOptions fresh;
    fresh.fresh = true;
    ASSERT_TRUE(run_ssh(target, "true", fresh).ok());
    EXPECT_TRUE(contains(argv(), "ControlPath=none"));
    EXPECT_FALSE(contains(argv(), "ControlMaster=auto"));

    // A leading dash would make ssh read the value as an option, and an "@" in the host would blur
    // where the user ends. Blanks, newlines and an empty host are refused as well, with an error
    // of run_ssh's own instead of one from ssh.
    const std::pair<const char*, const char*> refused[] = {
        {"-oProxyCommand=x", "bob"}, {"host", "-bob"}, {"ho st", "bob"}, {"", "bob"},
        {"host", "b\nob"},           {"a@b", "bob"},
    };
    for (const auto& [host, user] : refused) {
        RemoteTarget odd{host, user, "", "", ".", 22};
        const Result<std::string> ran = run_ssh(odd, "true");
        ASSERT_FALSE(ran.ok()) << host << " " << user;
        EXPECT_TRUE(ran.error().message.starts_with("invalid remote user or host: "));
    }
}

TEST(SshRunner, MissingClientStartsNothing) {
    TempDir empty;
    ScopedEnv env;
    // The folder has no files, so the lookup of ssh fails whatever the machine has installed.
    env.set("PATH", empty.path());
    EXPECT_FALSE(ssh_available());
    const Result<std::string> ran = run_ssh({"h", "u", "", "", ".", 22}, "true");
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(ran.error().message, "install the OpenSSH client (package openssh-client)");
}

TEST(SshRunner, ExitStatusText) {
    EXPECT_EQ(exit_status_text(255), "exit code: 255");
    EXPECT_EQ(exit_status_text(0), "exit code: 0");
    // As a 32-bit int this value is negative, yet it has to be printed as its unsigned hex form,
    // not as a negative decimal.
    EXPECT_EQ(exit_status_text(static_cast<int>(0xC0000135u)), "exit code: 0xc0000135");
}

using SshServer = testing::SshServerTest;

TEST_F(SshServer, OutputAndFailureDetails) {
    const RemoteTarget target = server().key_target();
    // Successful output comes back untouched, newline included. On failure the trimmed stderr is
    // the detail, stdout stands in when stderr is empty, and with neither the message ends after
    // the colon and blank.
    const std::pair<const char*, std::string> cases[] = {
        {"printf 'a b\\n'", "a b\n"},
        {"echo out; exit 3", "ssh failed (exit code: 3): out"},
        {"echo out; echo ' err ' >&2; exit 4", "ssh failed (exit code: 4): err"},
        {"exit 5", "ssh failed (exit code: 5): "},
    };
    for (const auto& [command, expected] : cases) {
        const Result<std::string> ran = run_ssh(target, command);
        EXPECT_EQ(ran.ok() ? *ran : ran.error().message, expected) << command;
    }
}

// Every file below `folder` (a Data folder, the logs) as one text, for secret searches.
std::string all_file_text(const std::string& folder) {
    std::string text;
    std::error_code ignored;
    // With the error_code form, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ignored)) {
        if (entry.is_regular_file(ignored)) text += testing::read_text(entry.path());
    }
    return text;
}

// The command lines and environments of every process we can read, as one text.
std::string all_process_text() {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // Process folders in /proc have purely numeric names; entries such as "self" or "meminfo"
        // are passed over.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        text += testing::read_text(entry.path() / "cmdline");
        text += testing::read_text(entry.path() / "environ");
    }
    return text;
}

TEST_F(SshServer, PasswordLoginLeavesThePasswordNowhere) {
    const RemoteTarget target = server().password_target();
    const Result<std::string> ran = run_ssh(target, "echo logged in");
    ASSERT_TRUE(ran.ok()) << ran.error().message;
    EXPECT_EQ(*ran, "logged in\n");
    // The control master of that login is still running now.
    const std::string password = server().password();
    EXPECT_EQ(all_process_text().find(password), std::string::npos);
    EXPECT_EQ(all_file_text(server().exe_dir()).find(password), std::string::npos);
    EXPECT_EQ(all_file_text(server().dir()).find(password), std::string::npos);

    RemoteTarget wrong = target;
    wrong.password = "not the password";
    SshRunOptions fresh;
    // A shared run could travel over the live master without any new login. A fresh one has to
    // offer the wrong password to the server.
    fresh.fresh = true;
    const auto started = std::chrono::steady_clock::now();
    const Result<std::string> refused = run_ssh(wrong, "true", fresh);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("Permission denied"), std::string::npos)
        << refused.error().message;
    EXPECT_LT(std::chrono::steady_clock::now() - started, 12s);
}

// Each child has a token of its own, so password logins that overlap never take one another's.
TEST_F(SshServer, OverlappingPasswordLoginsAllSucceed) {
    // Without fresh, one login could serve several threads and the overlap of askpass tokens would
    // go untested.
    SshRunOptions fresh;
    fresh.fresh = true;
    std::vector<Result<std::string>> results(4, Error{"not run"});
    std::vector<std::thread> runs;
    for (size_t i = 0; i < results.size(); ++i) {
        // The vector has its full size before the first thread starts and each thread writes only
        // its own slot, so no lock is needed. The index is captured by copy because the loop goes
        // on changing it.
        runs.emplace_back([&, i] {
            results[i] = run_ssh(server().password_target(), "echo " + std::to_string(i), fresh);
        });
    }
    for (std::thread& run : runs) run.join();
    for (size_t i = 0; i < results.size(); ++i) {
        ASSERT_TRUE(results[i].ok()) << results[i].error().message;
        EXPECT_EQ(*results[i], std::to_string(i) + "\n");
    }
}

// Runs the askpass program directly, as ssh would, with the prompt as its argument. The grant
// stays alive through both runs, so the second refusal comes from the spent token and not from a
// grant that has ended. The password must arrive byte for byte, with its quotes and line end.
TEST_F(SshServer, AskpassTokenIsSpentByItsFirstAnswer) {
    Result<std::unique_ptr<AskpassGrant>> grant = grant_askpass("s3cret 'x'\r\n");
    ASSERT_TRUE(grant.ok()) << grant.error().message;
    ProcessSpec helper;
    helper.argv = {current_exe_path().value(), "bob@host's password: "};
    helper.env_set = (*grant)->child_environment();
    const Result<ProcessOutput> first = run_process(helper);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->exit_code, 0);
    EXPECT_EQ(first->out, "s3cret 'x'\r\n");
    const Result<ProcessOutput> second = run_process(helper);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->exit_code, 1);
    EXPECT_EQ(second->out, "");
}

// Key logins carry BatchMode=yes, so ssh cannot ask for the passphrase and exits with 255 instead
// of waiting. The fresh run keeps a master opened with the usable key from hiding that.
TEST_F(SshServer, KeyWithPassphraseFailsAtOnce) {
    TempDir keys;
    ProcessSpec keygen;
    keygen.argv = {"ssh-keygen", "-q", "-t", "ed25519", "-N", "a phrase", "-f", keys / "locked"};
    ASSERT_EQ(run_process(keygen)->exit_code, 0);
    RemoteTarget target = server().key_target();
    target.key_path = keys / "locked";
    SshRunOptions fresh;
    fresh.fresh = true;
    const Result<std::string> ran = run_ssh(target, "true", fresh);
    ASSERT_FALSE(ran.ok());
    EXPECT_TRUE(ran.error().message.starts_with("ssh failed (exit code: 255): "))
        << ran.error().message;
}

TEST_F(SshServer, ChangedHostKeyIsRefusedInOneLine) {
    SshRunOptions fresh;
    fresh.fresh = true;
    const RemoteTarget target = server().key_target();
    // This login makes the first host key a known one; accept-new takes unknown keys but refuses
    // changed ones, so the order of login and change matters.
    ASSERT_TRUE(run_ssh(target, "true", fresh).ok());
    server().change_host_key();
    const Result<std::string> ran = run_ssh(target, "true", fresh);
    ASSERT_FALSE(ran.ok());
    EXPECT_EQ(
        ran.error().message,
        "ssh failed (exit code: 255): host key of 127.0.0.1:" + std::to_string(server().port()) +
            " has changed; connection refused (if the server was reinstalled, remove the "
            "old key with ssh-keygen -R)");
    // Put the known key back in line for the other tests.
    ProcessSpec forget;
    // known_hosts stores a host on a port other than 22 as "[host]:port", and -R must be given
    // that same form to find the entry.
    forget.argv = {"ssh-keygen", "-f", server().dir() + "/known_hosts", "-R",
                   "[127.0.0.1]:" + std::to_string(server().port())};
    ASSERT_EQ(run_process(forget)->exit_code, 0);

    // A host key met for the first time is remembered, and the client's note goes to the log.
    TempDir logs;
    // The log is reset before it is opened in the temporary folder, and reset again once its text
    // has been read, so later tests do not write into a folder that is gone.
    reset_app_log_for_tests();
    open_app_log(logs.path(), 0);
    ASSERT_TRUE(list_remote_dir(target, true).ok());
    const std::string log = all_file_text(logs.path());
    reset_app_log_for_tests();
    EXPECT_NE(log.find("[remote] Warning: Permanently added '[127.0.0.1]:" +
                       std::to_string(server().port()) + "'"),
              std::string::npos)
        << log;
}

TEST_F(SshServer, AServerThatNeverAnswersEndsTheListingAtItsLimit) {
    RemoteTarget target = server().key_target();
    target.port = server().start_relay("mute");
    const auto started = std::chrono::steady_clock::now();
    const auto listed = list_remote_dir_with_timeout(target, 2s);
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().message, "remote directory listing timed out");
    // The limit is 2 s; the wider bound leaves room for ending the child on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);

    const auto connected = run_ssh(target, "true");
    ASSERT_FALSE(connected.ok());  // ConnectTimeout ends it
    // The clock still runs from before the listing, so the bound covers both calls: about 2 s plus
    // the 12 s of ConnectTimeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 30s);
}

TEST_F(SshServer, AFrozenLinkEndsAListingAtItsLimit) {
    RemoteTarget target = server().key_target(server().make_remote_folder("frozen"));
    target.port = server().start_relay("pass");
    // A listing must succeed first, so that the freeze hits a link already in use and not a
    // connection still being made.
    ASSERT_TRUE(list_remote_dir(target).ok());
    server().freeze_relay();
    const auto started = std::chrono::steady_clock::now();
    const auto listed = list_remote_dir_with_timeout(target, 2s);
    ASSERT_FALSE(listed.ok());
    EXPECT_EQ(listed.error().message, "remote directory listing timed out");
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s);
}

// The cut ends the control master with its link; the next listing logs in anew instead of
// failing on a dead master.
TEST_F(SshServer, AfterACutLinkTheNextListingConnectsAnew) {
    RemoteTarget target = server().key_target(server().make_remote_folder("cut"));
    target.port = server().start_relay("pass");
    ASSERT_TRUE(list_remote_dir(target).ok());
    server().cut_relay();
    // The limit lies above the 12 s ConnectTimeout, which leaves time for a complete new login.
    const auto listed = list_remote_dir_with_timeout(target, 15s);
    EXPECT_TRUE(listed.ok()) << listed.error().message;
}

}  // namespace
}  // namespace tovimar
