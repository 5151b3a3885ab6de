/*
 * Drives the update from the curl arguments through check and download to the file swap, with no
 * network. FakeServer stands in for curl and logs each address asked, env_of wraps it in an
 * environment, and run_check and run_download poll a task until it ends. The outcome is read back
 * from WorkspaceState: the status text, the update state, the toasts and the quit request. A
 * server's answers must be set before env_of, since the environment works on a copy. The swap
 * tests replace the link and rename calls to force failures halfway.
 */
#include "app/update_task.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/update_curl.h"
#include "app/update_swap.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "support/temp_dir.h"
#include "workspace/workspace_state.h"

namespace tovimar {
namespace {

using testing::TempDir;
using testing::read_text;

// Answers curl by address; a download writes the body into the "-o" file.
struct FakeServer {
    // Holds curl's own exit code apart from the HTTP status, because the two can disagree: without
    // -f, curl exits 0 on a 503.
    struct Answer {
        int exit_code = 0;
        int status = 200;
        std::string body;
        std::string message;
    };
    std::map<std::string, Answer> answers;
    // Shared by pointer, so requests made through copies of the server still show up in the log
    // the test reads.
    std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
    // Guards the shared log, whichever thread a copy of the server is asked on.
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();

    UpdateNet net() const {
        UpdateNet net;
        net.asset_suffix = "-linux-x86_64";
        // Captures the server by value, so the reply does not depend on the original's lifetime,
        // and answers added to it afterwards are not seen.
        net.curl = [*this](const std::vector<std::string>& args) -> Result<CurlReply> {
            // The address has to be the last argument, which the UpdateCurl test below checks for
            // the feed arguments.
            const std::string& url = args.back();
            {
                std::lock_guard hold(*lock);
                asked->push_back(url);
            }
            const auto found = answers.find(url);
            // An address without an answer behaves like curl -f on a missing page, with exit code
            // 22 and status 404, so a test gets a failing server by leaving the address out.
            const Answer a = found == answers.end() ? Answer{22, 404, "", ""} : found->second;
            CurlReply reply{a.exit_code, a.status, a.body, a.message};
            // Stops one short of the end, so that args[i + 1] always exists. As with real curl, a
            // body that goes into a file is not returned in the reply as well.
            for (size_t i = 0; i + 1 < args.size(); ++i) {
                if (args[i] == "-o") {
                    if (FILE* f = std::fopen(args[i + 1].c_str(), "wb")) {
                        std::fwrite(a.body.data(), 1, a.body.size(), f);
                        std::fclose(f);
                    }
                    reply.body.clear();
                }
            }
            return reply;
        };
        return net;
    }
};

// Builds an environment at version 0.1.9 whose restart succeeds without doing anything. The net
// factory ignores the cancel flag it is handed, so a cancelled fake request still runs to its
// answer.
UpdateEnv env_of(const FakeServer& server, UpdateSources sources = {}) {
    UpdateEnv env;
    env.sources = std::move(sources);
    env.version = "0.1.9";
    env.net = [server](const std::atomic<bool>*) { return server.net(); };
    env.restart = [](const std::string&, const std::string&) -> Status { return {}; };
    return env;
}

// Runs one check to its end on the calling thread. A failed ASSERT leaves only this helper, not
// the test, and then end keeps the value the caller gave it.
void run_check(WorkspaceState& state, const UpdateEnv& env, UpdatePoll* end = nullptr) {
    std::optional<UpdateCheckTask> task = begin_update_check(state, env);
    ASSERT_TRUE(task);
    UpdatePoll poll;
    // The first result other than running ends the loop and is what end receives, for example
    // download_wanted when the settings ask for automatic updates.
    while ((poll = poll_update_check(state, *task, env, note_now())) == UpdatePoll::running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (end) *end = poll;
}

void run_download(WorkspaceState& state, const UpdateEnv& env) {
    std::optional<UpdateDownloadTask> task = start_update_download(state, env);
    ASSERT_TRUE(task);
    while (!poll_update_download(state, *task, note_now())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

const std::string kRecord = "https://127.0.0.1/release.json";

// Builds a release record whose program asset ends in the suffix set by FakeServer::net,
// "-linux-x86_64". The checksum asset has the same name plus ".sha256".
std::string release_json(const std::string& tag, bool with_checksum) {
    std::string assets = R"({"name":"tovimar-linux-x86_64","browser_download_url":"https://h/t","size":7})";
    if (with_checksum) {
        assets += R"(,{"name":"tovimar-linux-x86_64.sha256","browser_download_url":"https://h/t.sha256"})";
    }
    return R"({"tag_name":")" + tag + R"(","assets":[)" + assets + "]}";
}

TEST(UpdateCurl, ArgumentsCarryTheSafetyLimits) {
    const std::vector<std::string> feed = curl_feed_args("https://a/b", true, CurlLimits{});
    ASSERT_GE(feed.size(), 3u);
    EXPECT_EQ(feed[0], "curl");
    EXPECT_EQ(feed[1], "-q");  // before anything, or ~/.curlrc is read
    EXPECT_EQ(feed.back(), "https://a/b");
    // Looks for the option directly followed by its value, so a value that sits behind some other
    // option does not count.
    const auto has_pair = [](const std::vector<std::string>& args, const std::string& a,
                             const std::string& b) {
        for (size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == a && args[i + 1] == b) return true;
        }
        return false;
    };
    // The speed pair makes curl give up after 20 seconds below 1024 bytes per second, and the size
    // limit of 1048576 bytes is 1 MiB. Limiting --proto-redir as well keeps a redirect from
    // leaving https.
    for (const auto& [a, b] : std::vector<std::pair<std::string, std::string>>{
             {"--proto", "=https"}, {"--proto-redir", "=https"}, {"--connect-timeout", "15"},
             {"--speed-limit", "1024"}, {"--speed-time", "20"}, {"--max-time", "60"},
             {"--max-filesize", "1048576"}, {"-H", "User-Agent: Tovimar"},
             {"-w", "%{http_code}"}}) {
        EXPECT_TRUE(has_pair(feed, a, b)) << a;
    }
    const std::vector<std::string> dl =
        curl_download_args("/t/tovimar.new", "https://a/t", 7, CurlLimits{});
    EXPECT_TRUE(has_pair(dl, "-o", "/t/tovimar.new"));
    // The size passed in, 7, becomes the limit, so a longer body than announced is refused.
    EXPECT_TRUE(has_pair(dl, "--max-filesize", "7"));
    EXPECT_TRUE(has_pair(dl, "--proto-redir", "=https"));
    // A download has no total time limit, which would cut off a large file on a slow but steady
    // line.
    EXPECT_EQ(std::count(dl.begin(), dl.end(), "--max-time"), 0);
}

TEST(UpdateCurl, FailureTexts) {
    struct Case {
        CurlReply reply;
        CurlUse use;
        std::optional<std::string> text;
    } cases[] = {
        {{0, 200, "x", ""}, CurlUse::check, std::nullopt},
        {{22, 404, "", "curl: (22) The requested URL returned error: 404"}, CurlUse::check,
         "release check failed: HTTP 404"},
        {{0, 503, "", ""}, CurlUse::check, "release check failed: HTTP 503"},  // without -f
        {{28, 0, "", "curl: (28) Operation timed out"}, CurlUse::check,
         "release check failed: curl: (28) Operation timed out"},
        {{22, 500, "", ""}, CurlUse::download, "download failed: HTTP 500"},
        {{60, 0, "", "curl: (60) SSL certificate problem"}, CurlUse::download,
         "download failed: curl: (60) SSL certificate problem"},
    };
    // An HTTP error status wins over curl's message: exit 22 with status 404 reads "HTTP 404"
    // although a message is there. Status 0 means that no HTTP answer came, so the message is the
    // only explanation left. The use picks just the prefix.
    for (const Case& c : cases) EXPECT_EQ(curl_failure(c.reply, c.use), c.text);
}

TEST(UpdateCheck, NoSourceMakesNoRequest) {
    FakeServer server;
    WorkspaceState state;
    // The check still starts and ends normally without a source; it has nothing to ask and reports
    // the current version.
    run_check(state, env_of(server));
    EXPECT_TRUE(server.asked->empty());
    EXPECT_EQ(state.update_status, "Current version v0.1.9 (no release source configured).");
    EXPECT_FALSE(state.update_check_running);
    EXPECT_TRUE(std::holds_alternative<UpdateIdle>(state.update_state));
}

TEST(UpdateCheck, FailingSiteFallsBackToTheRepository) {
    FakeServer server;
    // Only the repository address gets an answer, so the site's request ends in the 404 for
    // unknown addresses and the check has to move on.
    server.answers["https://api.test/repos/o/r/releases/latest"] = {0, 200,
                                                                    release_json("v0.2.0", true)};
    UpdateSources sources{"https://site.test", "o/r", "", "https://api.test"};
    UpdateCheckResult result = run_update_check(sources, server.net());
    // Comparing the whole log proves the order, site first, and that neither address is asked
    // twice.
    ASSERT_EQ(*server.asked, (std::vector<std::string>{"https://site.test/dl/latest.json",
                                                       "https://api.test/repos/o/r/releases/latest"}));
    ASSERT_TRUE(std::holds_alternative<UpdateInfo>(result));
    EXPECT_EQ(std::get<UpdateInfo>(result).sha256_url, "https://h/t.sha256");
    // With no repository the site's own failure is the answer.
    sources.repo.clear();
    EXPECT_EQ(run_update_check(sources, server.net()),
              UpdateCheckResult(UpdateCheckError{"release check failed: HTTP 404"}));
}

TEST(UpdateCheck, OutcomesAndTheirTexts) {
    struct Case {
        FakeServer::Answer answer;
        bool auto_update;
        std::string status;
        // A fixed position in the variant, so reordering the alternatives of UpdateState changes
        // these numbers.
        int state_index;  // into UpdateState
        UpdatePoll end;
        size_t toasts;
    } cases[] = {
        {{0, 200, release_json("v0.1.9.0", true)}, false,
         "Already on the latest version (v0.1.9).", 0, UpdatePoll::ended, 0},
        {{0, 200, release_json("v0.2.0", true)}, false,
         "New version v0.2.0 found — click the pim in the title bar to update.", 1,
         UpdatePoll::ended, 1},
        {{0, 200, release_json("v0.2.0", true)}, true,
         "Downloading update v0.2.0 in the background…", 1, UpdatePoll::download_wanted, 0},
        {{0, 200, R"({"tag_name":"v0.2.0","assets":[]})"}, false,
         "update check failed: release v0.2.0 has no .exe asset", 5, UpdatePoll::ended, 0},
        {{0, 200, "{"}, false, "", 5, UpdatePoll::ended, 0},
        {{0, 404, "{}"}, false, "update check failed: release check failed: HTTP 404", 5,
         UpdatePoll::ended, 0},
    };
    for (const Case& c : cases) {
        FakeServer server;
        server.answers[kRecord] = c.answer;
        WorkspaceState state;
        state.current_settings.auto_update = c.auto_update;
        UpdatePoll end{};
        run_check(state, env_of(server, {"", "", kRecord}), &end);
        // An empty status in a case means the text is not compared; for the broken JSON only the
        // state, the poll result and the toasts count.
        if (!c.status.empty()) {
            EXPECT_EQ(state.update_status, c.status) << c.answer.body;
        }
        EXPECT_EQ(state.update_state.index(), static_cast<size_t>(c.state_index)) << c.answer.body;
        EXPECT_EQ(end, c.end) << c.answer.body;
        EXPECT_EQ(state.notes.toasts().size(), c.toasts) << c.answer.body;
        if (c.toasts) {
            EXPECT_EQ(state.notes.toasts()[0].title, "Update v0.2.0 available");
        }
    }
}

TEST(UpdateCheck, NoSecondCheckWhileOneRunsOrAnUpdateWaits) {
    FakeServer server;
    WorkspaceState state;
    state.update_check_running = true;
    EXPECT_FALSE(begin_update_check(state, env_of(server)));
    // Cleared so that the update state alone is the reason for the refusals that follow.
    state.update_check_running = false;
    for (UpdateState busy : {UpdateState(UpdateDownloading{}), UpdateState(UpdateReady{}),
                             UpdateState(UpdateInstalling{})}) {
        state.update_state = busy;
        EXPECT_FALSE(begin_update_check(state, env_of(server)));
    }
}

// Gives each test its own folder, server and state, and makes the updater believe that the program
// lives in that folder.
class UpdateDownload : public ::testing::Test {
protected:
    // Only the folder part of this path shows in the results: the tests expect the names tovimar
    // and tovimar.new, not tovimar-app.
    void SetUp() override { override_exe_path_for_tests(dir / "tovimar-app"); }
    void TearDown() override { clear_exe_path_override(); }

    // Serves the body and its checksum file, then downloads from the available state. An empty
    // checksum_file removes the checksum address altogether, which is a different case from a
    // published file that holds only blanks. The answers are set before env_of copies the server.
    void download(const std::string& body, const std::string& checksum_file,
                  std::optional<uint64_t> size) {
        server.answers["https://h/t"] = {0, 200, body};
        server.answers["https://h/t.sha256"] = {0, 200, checksum_file};
        UpdateInfo info{"v0.2.0", "https://h/t", size, "https://h/t.sha256", {}, {}};
        if (checksum_file.empty()) info.sha256_url.reset();
        state.update_state = UpdateAvailable{info};
        run_download(state, env_of(server));
    }
    std::string target() const { return dir / ".pim-update/tovimar.new"; }

    TempDir dir;
    FakeServer server;
    WorkspaceState state;
};

// Starts a download while a check is still open. The check must then end at its next poll, with
// its cancel flag set, and must not write its own outcome over the downloading state.
TEST_F(UpdateDownload, ADownloadEndsTheRunningCheck) {
    const UpdateEnv env = env_of(server, {"", "", kRecord});
    std::optional<UpdateCheckTask> check = begin_update_check(state, env);
    ASSERT_TRUE(check);
    // Set by hand in place of the check's result, because the download starts from an available
    // update. The address has no answer, so this download cannot succeed, and its outcome is not
    // examined.
    state.update_state = UpdateAvailable{UpdateInfo{"v0.2.0", "https://h/none", {}, {}, {}, {}}};
    std::optional<UpdateDownloadTask> download = start_update_download(state, env);
    ASSERT_TRUE(download);
    EXPECT_EQ(poll_update_check(state, *check, env, note_now()), UpdatePoll::ended);
    EXPECT_FALSE(state.update_check_running);
    EXPECT_TRUE(check->cancel->load());
    EXPECT_TRUE(std::holds_alternative<UpdateDownloading>(state.update_state));
    // Polled to the end so that the download is over before the fixture's folder goes away.
    while (!poll_update_download(state, *download, note_now())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(UpdateDownload, VerifiedDownloadIsReady) {
    const std::string body = "program";
    // The usual checksum line, a hash, two spaces and a file name; only the hash takes part in the
    // comparison. The README test below passes a bare hash, which works too.
    download(body, sha256_hex(body) + "  tovimar-linux-x86_64\n", body.size());
    ASSERT_EQ(state.update_state, UpdateState(UpdateReady{"v0.2.0", target(), body.size()}));
    EXPECT_EQ(read_text(target()), body);
    EXPECT_EQ(state.update_status, "Update v0.2.0 downloaded — restart to apply.");
    ASSERT_EQ(state.notes.toasts().size(), 1u);
    EXPECT_EQ(state.notes.toasts()[0].title, "Update v0.2.0 ready");
    EXPECT_EQ(state.notes.toasts()[0].body, "Click the pim in the title bar to restart");
}

TEST_F(UpdateDownload, ReadmeFollowsTheReleaseButNeverFailsIt) {
    const std::string body = "program";
    const std::string readme = "new notes";
    struct Case {
        std::string published;  // the README's checksum in the manifest
        std::string left;       // README.txt afterwards
    } cases[] = {
        {sha256_hex(readme), readme},
        {std::string(64, 'f'), "old notes"},  // a README unlike its checksum stays out
    };
    for (const Case& c : cases) {
        // Written again for each case, since the first one replaces it with the new text.
        dir.write("README.txt", "old notes");
        server.answers["https://h/t"] = {0, 200, body};
        server.answers["https://h/t.sha256"] = {0, 200, sha256_hex(body)};
        server.answers["https://h/README.txt"] = {0, 200, readme};
        // The size is left empty here, so the program is verified by its checksum alone.
        state.update_state = UpdateAvailable{
            UpdateInfo{"v0.2.0", "https://h/t", {}, "https://h/t.sha256", "https://h/README.txt",
                       c.published}};
        run_download(state, env_of(server));
        // The program is ready in both cases: a README that fails its checksum is dropped without
        // failing the update.
        EXPECT_TRUE(std::holds_alternative<UpdateReady>(state.update_state)) << c.published;
        EXPECT_EQ(read_text(dir / "README.txt"), c.left);
        EXPECT_FALSE(std::filesystem::exists(dir / ".pim-update/README.new.txt"));
    }
}

TEST_F(UpdateDownload, FailedChecksLeaveNoFile) {
    const std::string body = "program";
    const std::string good = sha256_hex(body);
    struct Case {
        std::string checksum_file;
        std::optional<uint64_t> size;
        std::string message;
    } cases[] = {
        {std::string(64, '0'), body.size(),
         "checksum mismatch: expected " + std::string(64, '0') + ", got " + good},
        {good, 99, "downloaded size mismatch: expected 99 bytes, got 7"},
        {"", body.size(), "no checksum published for this release"},
        {" \n", body.size(), "sha256 file is empty"},
    };
    // Each case breaks one thing and keeps the rest right. With the correct hash but a size of 99,
    // the 7 bytes of "program" fail on size alone.
    for (const Case& c : cases) {
        download(body, c.checksum_file, c.size);
        EXPECT_EQ(state.update_state, UpdateState(UpdateFailed{c.message}));
        // A body that failed verification must not stay under the name from which an update is
        // installed.
        EXPECT_NE(::access(target().c_str(), F_OK), 0) << c.message;
    }
}

TEST_F(UpdateDownload, ApplyOutsideReadyDoesNothing) {
    for (UpdateState other : {UpdateState(UpdateIdle{}), UpdateState(UpdateDownloading{}),
                              UpdateState(UpdateFailed{"x"})}) {
        state.update_state = other;
        // Only a ready update has a verified file to install, so in these states the call must
        // change neither the state nor the quit flag.
        EXPECT_EQ(apply_update(state, env_of(server)), ApplyEnd::nothing);
        EXPECT_EQ(state.update_state, other);
        EXPECT_FALSE(state.quit_requested);
    }
}

TEST_F(UpdateDownload, ApplySwapsAndAsksForTheRestart) {
    dir.write("tovimar", "old");
    dir.write(".pim-update/tovimar.new", "new!");
    // The size has to match the file on disk: "new!" is 4 bytes, and the swap refuses a file of
    // another length.
    state.update_state = UpdateReady{"v0.2.0", target(), 4};
    std::string restarted;
    UpdateEnv env = env_of(server);
    // Records what would be started instead of starting it: the full path of the program, then its
    // folder.
    env.restart = [&](const std::string& exe, const std::string& folder) -> Status {
        restarted = exe + "|" + folder;
        return {};
    };
    EXPECT_EQ(apply_update(state, env), ApplyEnd::restarting);
    EXPECT_EQ(read_text(dir / "tovimar"), "new!");
    EXPECT_EQ(read_text(dir / "tovimar.old"), "old");
    EXPECT_EQ(restarted, (dir / "tovimar") + "|" + dir.path());
    // The running program has to quit for the restarted one to take over, so a successful swap
    // also raises this flag.
    EXPECT_TRUE(state.quit_requested);
    EXPECT_TRUE(std::holds_alternative<UpdateInstalling>(state.update_state));
}

TEST(UpdateSwap, RollbackKeepsTheOldProgram) {
    // Static because the cases hold plain function pointers, and a lambda converts to one only
    // without captures.
    static int renames = 0;
    struct Case {
        int (*link)(const char*, const char*);
        int (*rename)(const char*, const char*);
        bool ok;
        std::string error;
    } cases[] = {
        {::link, ::rename, true, ""},
        // Hard links refused: the rename order works.
        {[](const char*, const char*) { errno = EPERM; return -1; }, ::rename, true, ""},
        // The new file cannot go in after the link: the old one never left.
        {::link, [](const char*, const char*) { errno = EIO; return -1; }, false,
         "failed to write new version: Input/output error"},
        // Neither links nor the second rename: the backup is renamed back.
        {[](const char*, const char*) { errno = EPERM; return -1; },
         [](const char* a, const char* b) {
             // Counts the renames of the fallback order: the first moves the old program to the
             // backup, the second would put the new file in and fails, the third moves the backup
             // back and must go through.
             if (++renames == 2) {
                 errno = EIO;
                 return -1;
             }
             return ::rename(a, b);
         },
         false, "failed to write new version: Input/output error"},
    };
    for (const Case& c : cases) {
        // Reset for each case, or the count would carry over and another call than the second
        // would fail.
        renames = 0;
        TempDir dir;
        dir.write("tovimar", "old");
        // A backup from an earlier update is in the way on purpose: link() refuses an existing
        // target, so the swap has to deal with it first.
        dir.write("tovimar.old", "older");
        dir.write(".pim-update/tovimar.new", "new!");
        const SwapPlan plan{dir.path(), "tovimar", "tovimar.old", dir / ".pim-update/tovimar.new", 4};
        Status swapped = swap_in_update(plan, {c.link, c.rename});
        EXPECT_EQ(swapped.ok(), c.ok) << c.error;
        if (c.ok) {
            EXPECT_EQ(read_text(dir / "tovimar"), "new!");
            EXPECT_EQ(read_text(dir / "tovimar.old"), "old");
            struct stat st {};
            ASSERT_EQ(::stat((dir / "tovimar").c_str(), &st), 0);
            // The new program has to end up executable, whatever mode the downloaded file was
            // created with.
            EXPECT_EQ(st.st_mode & 0777, 0755u);
        } else {
            EXPECT_EQ(swapped.error().message, c.error);
            // Whichever step failed, the old program is back under its own name, so there is still
            // something to start.
            EXPECT_EQ(read_text(dir / "tovimar"), "old");
        }
    }
}

TEST(UpdateSwap, RefusesUnsafeNamesAndChangedFiles) {
    TempDir dir;
    dir.write("tovimar", "old");
    dir.write("n", "new!");
    const struct {
        SwapPlan plan;
        std::string error;
    } cases[] = {
        {{dir.path(), "../tovimar", "tovimar.old", dir / "n", 4},
         "failed to back up old version: unusable executable name"},
        {{dir.path(), "tovimar", "tovimar", dir / "n", 4},
         "failed to back up old version: unusable executable name"},
        {{dir.path(), "tovimar", "tovimar.old", dir / "n", 5},
         "failed to write new version: the downloaded file is not the one verified"},
    };
    // Three refusals: a name that leads out of the folder, a backup name equal to the program's,
    // which would overwrite it, and a plan for 5 bytes when the file has 4. The old program must
    // be untouched after each.
    for (const auto& c : cases) {
        Status swapped = swap_in_update(c.plan);
        ASSERT_FALSE(swapped);
        EXPECT_EQ(swapped.error().message, c.error);
        EXPECT_EQ(read_text(dir / "tovimar"), "old");
    }
}

}  // namespace
}  // namespace tovimar
