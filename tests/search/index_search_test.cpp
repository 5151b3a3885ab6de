// Name search through the real indexer service (forked from this test), and its fallback when the
// service is unreachable, still building or cut off mid-answer.

#include "search/index_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
#include "search/indexer_client.h"
#include "support/hang_guard.h"
#include "support/indexer_child.h"

namespace tovimar {
namespace {

using testing::IndexerSandbox;

// Short waits for the tests that wait for a service that never becomes ready.
IndexSearchLimits short_limits() {
    IndexSearchLimits limits;
    limits.overall = std::chrono::milliseconds(400);
    limits.first_check_ms = 2000;
    limits.later_check_ms = 300;
    limits.recheck_pause = std::chrono::milliseconds(50);
    return limits;
}

// A listener where the service's socket belongs, for a fake service that the test plays.
Result<UniqueFd> fake_service_listener() {
    const Result<std::string> folder = ensure_runtime_dir();
    if (!folder) return folder.error();
    const UniqueFd dir(::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return listen_in_folder(dir.get(), indexer_socket_name, ::geteuid());
}

class IndexSearchTest : public ::testing::Test {
protected:
    IndexSearchTest() { sandbox.temp().write("tree/sub/Report-2024.txt", "r"); }
    std::string tree() const { return sandbox.temp() / "tree"; }
    std::string fd_label(const std::string& error) const {
        const bool fd = find_on_path("fdfind") || find_on_path("fd");
        return std::string(fd ? "fd" : "walker") + " (index unavailable: " + error + ")";
    }

    testing::HangGuard guard;
    IndexerSandbox sandbox;
};

TEST_F(IndexSearchTest, ReadyServiceAnswersAsTheIndex) {
    sandbox.start({.build = testing::walked_build({tree()})});
    testing::wait_until_ready();
    const IndexSearchResult result = index_search("report", tree());
    EXPECT_EQ(result.label, "index");
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hits[0].path, tree() + "/sub/Report-2024.txt");
    EXPECT_EQ(result.hits[0].size, 1u);
}

TEST_F(IndexSearchTest, StillBuildingPastTheLimitFallsBack) {
    const std::string release = sandbox.temp() / "release";
    sandbox.start({.build = testing::held_until(testing::walked_build({tree()}), release)});
    while (connect_indexer_pipe(std::chrono::milliseconds(0)) == std::nullopt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const IndexSearchResult result = index_search(" report ", tree(), short_limits());
    EXPECT_EQ(result.label, fd_label("index build timed out"));
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hits[0], (IndexHit{tree() + "/sub/Report-2024.txt", false, 0}));
    sandbox.temp().write("release", "");
}

TEST_F(IndexSearchTest, AnswerCutShortFallsBack) {
    // A fake running service: the query goes to it at once, with no status round trip first;
    // one hit, then the connection closes before "D".
    Result<UniqueFd> listener = fake_service_listener();
    ASSERT_TRUE(listener);
    std::thread fake([fd = listener->get()] {
        Result<UniqueFd> peer = accept_peer(fd);
        if (!peer) return;
        SocketStream stream(std::move(peer.value()));
        const std::optional<std::string> request = read_frame(stream);
        if (request && request->starts_with("Q")) {
            (void)stream.write(frame_message(hit_reply({"/somewhere/report", false, 3})));
        }
        (void)stream.flush();
    });
    const IndexSearchResult result = index_search("report", tree(), short_limits());
    fake.join();
    EXPECT_EQ(result.label, fd_label("indexer closed pipe mid-query"));
    EXPECT_EQ(result.hits.size(), 1u);
}

TEST_F(IndexSearchTest, ServiceThatNeverAnswersIsLeftAtTheWait) {
    // A service that takes connections into its backlog and never reads or answers them.
    Result<UniqueFd> listener = fake_service_listener();
    ASSERT_TRUE(listener);
    IndexSearchLimits limits;
    limits.index_wait = std::chrono::milliseconds(300);
    const IndexSearchResult result = index_search("report", tree(), limits);
    EXPECT_EQ(result.label, fd_label("index did not answer within 300 ms"));
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hits[0].path, tree() + "/sub/Report-2024.txt");
}

// The service cannot be started (the elevation prompt is declined): the fallback answers.
class IndexSearchUnreachable : public IndexSearchTest {
protected:
    void SetUp() override {
        ::mkdir((sandbox.temp() / "bin").c_str(), 0700);
        const std::string pkexec = sandbox.temp().write("bin/pkexec", "#!/bin/sh\nexit 126\n");
        ASSERT_EQ(::chmod(pkexec.c_str(), 0755), 0);
        env.set("PATH", sandbox.temp() / "bin:" + std::string(std::getenv("PATH")));
        override_indexer_start_facts_for_tests(
            IndexerStartFacts{.raw_reads_blocked = true, .pkexec_found = true, .display = true});
    }
    void TearDown() override { override_indexer_start_facts_for_tests(std::nullopt); }
    testing::ScopedEnv env;
};

TEST_F(IndexSearchUnreachable, FallbackLabelNamesTheReason) {
    const IndexSearchResult result = index_search("report", tree(), short_limits());
    EXPECT_EQ(result.label, fd_label("index service unavailable"));
    ASSERT_EQ(result.hits.size(), 1u);
    EXPECT_EQ(result.hits[0].path, tree() + "/sub/Report-2024.txt");

    // A blank needle: the fallback sends nothing, the first label stays.
    const IndexSearchResult blank = index_search("  ", tree(), short_limits());
    EXPECT_EQ(blank.label, "walker (index unavailable: index service unavailable)");
    EXPECT_TRUE(blank.hits.empty());
}

TEST(LocalDriveRoots, RootFirstEndingInSlash) {
    const std::vector<std::string> roots = local_drive_roots();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    for (const std::string& root : roots) EXPECT_EQ(root.back(), '/') << root;
}

}  // namespace
}  // namespace tovimar
