// The self-update against a real https server on 127.0.0.1 with the real curl.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/update_feed.h"
#include "app/update_task.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "support/built_programs.h"
#include "support/https_fixture.h"
#include "support/temp_dir.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

using testing::HttpsFixture;
using testing::TempDir;
using testing::read_text;

// The contents matter only as bytes to compare and replace, so a one-line script does when the
// built program cannot be read.
std::string built_program() {
    const std::string text = read_text(testing::built_program_path("tovimar"));
    return text.empty() ? std::string("#!/bin/sh\n") : text;
}

// Each test gets a folder with an installed program and a server offering a newer package. A test
// publishes a release record, runs check_and_download against it and then looks at the state and
// at the files in the folder. Download, verification and swap are the real ones; only the restart
// is replaced.
class UpdateHttps : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started()) << "openssl or python3 missing";
        // The package is this text plus a marker line, so old and new program differ and a swap
        // can be told from no swap.
        installed = built_program();
        package = installed + "\nrelease-marker-v0.2.0\n";
        dir.write("tovimar", installed);
        // The override makes the updater treat the temporary folder as its installation. It has to
        // be set before an update runs, or the real program folder would be used.
        override_exe_path_for_tests(dir / "tovimar-app");
        server.serve("pkg", package);
        // This is the layout sha256sum writes: the checksum, two blanks and a file name.
        server.serve("pkg.sha256", sha256_hex(package) + "  tovimar-linux\n");
        // 64 hex digits have the right form for a SHA-256, so this file is rejected by the
        // comparison and not for its shape.
        server.serve("bad.sha256", std::string(64, 'a') + "\n");
    }
    // The override is process-wide and would otherwise point later tests at a folder that is gone.
    void TearDown() override { clear_exe_path_override(); }

    std::string record(const std::string& tag, const std::string& exe_url,
                       std::optional<uint64_t> size, const std::string& sha_name) const {
        // The suffix of the running platform makes the asset fit wherever the test runs.
        const std::string name = "tovimar" + platform_asset_suffix();
        // An unknown size is written as a JSON null, which the release parser accepts.
        std::string assets = R"({"name":")" + name + R"(","browser_download_url":")" + exe_url +
                             R"(","size":)" + (size ? std::to_string(*size) : "null") + "}";
        // The checksum asset is always named after the program; sha_name decides only which served
        // file its address leads to. An empty sha_name leaves the asset out.
        if (!sha_name.empty()) {
            assets += R"(,{"name":")" + name + R"(.sha256","browser_download_url":")" +
                      server.url(sha_name) + R"("})";
        }
        return R"({"tag_name":")" + tag + R"(","assets":[)" + assets + "]}";
    }

    UpdateEnv env(const std::string& address) {
        UpdateEnv e;
        e.sources.api_url = address;
        // A fixed version keeps the outcome independent of the build: v0.2.0 is newer and v0.1.9
        // is not.
        e.version = "0.1.9";
        // The real curl set-up is kept and only its time limits are cut, so a server that stays
        // silent costs about 2 seconds.
        e.net = [](const std::atomic<bool>* cancel) {
            UpdateNet net = system_update_net(cancel);
            net.limits.connect_seconds = 2;
            net.limits.stall_seconds = 2;
            net.limits.feed_max_seconds = 5;
            return net;
        };
        // No program is started; the path is noted for the test. The lambda holds `this`, so the
        // environment must not outlive the fixture.
        e.restart = [this](const std::string& exe, const std::string&) -> Status {
            restarted = exe;
            return {};
        };
        return e;
    }

    // Check, then download when one was found.
    void check_and_download(WorkspaceState& state, const UpdateEnv& e) {
        std::optional<UpdateCheckTask> check = begin_update_check(state, e);
        // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_TRUE(check);
        UpdatePoll poll;
        // There is no limit on the rounds here; the time limits set in env bring the check to an
        // end.
        while ((poll = poll_update_check(state, *check, e, note_now())) == UpdatePoll::running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A failed check, or one that finds nothing newer, stops here and leaves its result in the
        // state for the caller to read.
        if (!std::holds_alternative<UpdateAvailable>(state.update_state)) return;
        std::optional<UpdateDownloadTask> download = start_update_download(state, e);
        ASSERT_TRUE(download);
        while (!poll_update_download(state, *download, note_now())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    TempDir dir;
    HttpsFixture server;
    std::string installed;
    std::string package;
    std::string restarted;
};

TEST_F(UpdateHttps, GoodReleaseIsVerifiedAndSwappedIn) {
    server.serve("release.json", record("v0.2.0", server.url("pkg"), package.size(), "pkg.sha256"));
    WorkspaceState state;
    // With automatic updating off, the verified download waits as UpdateReady until apply_update
    // is called below.
    state.current_settings.auto_update = false;
    const UpdateEnv e = env(server.url("release.json"));
    check_and_download(state, e);
    ASSERT_TRUE(std::holds_alternative<UpdateReady>(state.update_state))
        << state.update_status << " " << update_logo_tooltip(state.update_state);
    EXPECT_EQ(apply_update(state, e), ApplyEnd::restarting);
    EXPECT_EQ(read_text(dir / "tovimar"), package);
    // The replaced program is kept next to the new one under the .old name.
    EXPECT_EQ(read_text(dir / "tovimar.old"), installed);
    EXPECT_EQ(restarted, dir / "tovimar");
    EXPECT_FALSE(std::filesystem::exists(dir / ".pim-update/tovimar.new"));
    // A downloaded file is not executable by itself, and without that right the restart could not
    // start it.
    EXPECT_EQ(::access((dir / "tovimar").c_str(), X_OK), 0);
}

TEST_F(UpdateHttps, EveryBadReleaseLeavesTheProgramAsItWas) {
    const uint64_t size = package.size();
    // Dropping the five letters of https and putting http in front leaves the rest of the address
    // as it was.
    const std::string http_pkg = "http" + server.url("pkg").substr(5);
    // The size decides where a bad download is caught. One byte too many in the record lets the
    // whole package arrive and fails the comparison afterwards; one byte too few makes curl stop
    // with 63, its code for a file over the limit. The cut download has no recorded size, so curl
    // itself has to notice the missing bytes, with code 18.
    struct Case {
        std::string name;
        std::string record;   // served as release.json; empty: the address below is asked
        std::string address;  // empty: release.json
        std::string message;  // the failure, or its start for curl's own words
        bool stranger = false;
    } cases[] = {
        {"bad checksum", record("v0.2.0", server.url("pkg"), size, "bad.sha256"), "",
         "checksum mismatch: expected " + std::string(64, 'a') + ", got " + sha256_hex(package)},
        {"cut short", record("v0.2.0", server.url("cut/pkg"), std::nullopt, "pkg.sha256"), "",
         "download failed: curl: (18)"},
        {"size unlike the record", record("v0.2.0", server.url("pkg"), size + 1, "pkg.sha256"), "",
         "downloaded size mismatch: expected " + std::to_string(size + 1) + " bytes, got " +
             std::to_string(size)},
        {"larger than the record", record("v0.2.0", server.url("pkg"), size - 1, "pkg.sha256"),
         "", "download failed: curl: (63)"},
        {"no checksum", record("v0.2.0", server.url("pkg"), size, ""), "",
         "no checksum published for this release"},
        {"older version", record("v0.1.9", server.url("pkg"), size, "pkg.sha256"), "",
         "Already on the latest version (v0.1.9)."},
        {"http program", record("v0.2.0", http_pkg, size, "pkg.sha256"), "",
         "download failed: not an https address: " + http_pkg},
        {"http record", "", "http" + server.url("release.json").substr(5),
         "release check failed: not an https address: http://"},
        {"missing record", "", server.url("nothing.json"), "release check failed: HTTP 404"},
        {"silent server", "", server.silent_url(), "release check failed: curl: (28)"},
        {"untrusted certificate", record("v0.2.0", server.url("pkg"), size, "pkg.sha256"), "",
         "release check failed: curl: (60)", true},
    };
    for (const Case& c : cases) {
        if (!c.record.empty()) server.serve("release.json", c.record);
        // The loop does not undo this, so the case that needs it stands last.
        if (c.stranger) server.trust_a_stranger();
        WorkspaceState state;
        // Automatic updating is on, so the cases also show that a bad release is not installed
        // without being asked for.
        state.current_settings.auto_update = true;
        check_and_download(state, env(c.address.empty() ? server.url("release.json") : c.address));
        // A failure carries its message in UpdateFailed, whereas the older version is no failure:
        // the state goes back to idle and the text is in update_status.
        const std::string said = std::holds_alternative<UpdateFailed>(state.update_state)
                                     ? std::get<UpdateFailed>(state.update_state).message
                                     : state.update_status;
        EXPECT_TRUE(said.starts_with(c.message)) << c.name << ": " << said;
        EXPECT_TRUE(std::holds_alternative<UpdateFailed>(state.update_state) ||
                    std::holds_alternative<UpdateIdle>(state.update_state))
            << c.name;
        // Nothing was verified, so there is nothing to apply, and a direct call must not change
        // that.
        EXPECT_EQ(apply_update(state, env(c.address)), ApplyEnd::nothing) << c.name;
        EXPECT_EQ(read_text(dir / "tovimar"), installed) << c.name;
        // A rejected download must not stay behind, where a later run could take it for a finished
        // one.
        EXPECT_FALSE(std::filesystem::exists(dir / ".pim-update/tovimar.new")) << c.name;
    }
}

}  // namespace
}  // namespace tovimar
