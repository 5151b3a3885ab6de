#pragma once
// A real sshd on 127.0.0.1 for the remote tests (tests/support/sshd_fixture.sh does the work,
// so the C++ tests, the end-to-end checks and the benchmark share one server setup). While the
// object lives, PATH starts with the fixture's ssh/scp/sftp wrappers (a known-hosts file of the
// run's own), XDG_RUNTIME_DIR is a temp folder (control masters), and the executable path seen by
// the program is `<temp>/tovimar`, a link to the built program, so it serves as askpass and Data
// lies in the temp folder.

#include <memory>
#include <string>

#include "remote/remote_target.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

class SshdFixture {
public:
    // None, with the reason in `skip_reason`, when the server cannot run here (not root).
    static std::unique_ptr<SshdFixture> start(std::string& skip_reason);
    ~SshdFixture();

    // A connection as the test user to `remote_path`, logging in with the key or the password.
    RemoteTarget key_target(const std::string& remote_path = ".") const;
    RemoteTarget password_target(const std::string& remote_path = ".") const;

    // A fresh folder on the server (also reachable locally, the server is this machine) that the
    // test user owns.
    std::string make_remote_folder(const std::string& name) const;

    // Restarts the server on its port with a new host key.
    void change_host_key() const;

    // A relay to the server ("pass" or "mute"); gives its port.
    uint16_t start_relay(const std::string& mode) const;
    void freeze_relay() const;
    void cut_relay() const;

    const std::string& dir() const { return dir_.path(); }
    const std::string& exe_dir() const { return exe_dir_.path(); }
    const std::string& password() const { return password_; }
    const std::string& user() const { return user_; }
    const std::string& key_path() const { return key_; }
    const std::string& client_bin() const { return bin_; }
    uint16_t port() const { return port_; }

private:
    SshdFixture() = default;
    void signal_relay(int signal) const;

    TempDir dir_;
    TempDir exe_dir_;
    TempDir runtime_;
    ScopedEnv env_;
    std::string user_;
    std::string key_;
    std::string password_;
    std::string bin_;
    std::string remote_;
    uint16_t port_ = 0;
};

// The fixture's script, for tests that run it themselves.
std::string sshd_fixture_script();

}  // namespace tovimar::testing

#include <gtest/gtest.h>

namespace tovimar::testing {

// Base of tests that need the server: one server per test suite; each test is skipped with the
// fixture's message when it cannot run here.
class SshServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = SshdFixture::start(skip_reason_).release(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!server_) GTEST_SKIP() << skip_reason_;
    }
    static const SshdFixture& server() { return *server_; }

private:
    static inline SshdFixture* server_ = nullptr;
    static inline std::string skip_reason_;
};

}  // namespace tovimar::testing
