/*
 * Covers how a client gets an index service running: the choice of a route from a few facts, the
 * command line for that route, and a whole start through a fake pkexec. The first two are checked
 * by direct calls. For the whole start the fixture puts a recording script first in PATH,
 * overrides the facts so that the pkexec route is taken, and names this test binary as the program
 * to run. Started that way, the binary runs one disabled helper test, which serves a small tree
 * until it is asked to end.
 */
#include "search/indexer_start.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/paths.h"
#include "search/indexer_client.h"
#include "support/hang_guard.h"
#include "support/indexer_child.h"

namespace tovimar {
namespace {

using testing::IndexerSandbox;
using Route = IndexerStartRoute;

// A file that does not exist gives an empty list, so a script that was not run shows up as zero
// lines.
std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(IndexerStart, RouteFollowsTheFacts) {
    // Root outweighs the other facts. The pkexec route needs all three of blocked raw reads, a
    // pkexec that was found and a display; if one is lacking, the service is started unelevated.
    struct Case {
        IndexerStartFacts facts;
        Route route;
    } cases[] = {
        {{.root = true, .raw_reads_blocked = true, .pkexec_found = true, .display = true},
         Route::AsRoot},
        {{.root = true}, Route::AsRoot},
        {{.raw_reads_blocked = false, .pkexec_found = true, .display = true}, Route::Unelevated},
        {{.raw_reads_blocked = true, .pkexec_found = true, .display = true}, Route::Pkexec},
        {{.raw_reads_blocked = true, .pkexec_found = true, .display = false}, Route::Unelevated},
        {{.raw_reads_blocked = true, .pkexec_found = false, .display = true}, Route::Unelevated},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(choose_indexer_start(c.facts), c.route)
            << c.facts.root << c.facts.raw_reads_blocked << c.facts.pkexec_found << c.facts.display;
    }
}

TEST(IndexerStart, ArgumentVectors) {
    using V = std::vector<std::string>;
    EXPECT_EQ(indexer_start_argv(Route::AsRoot, "/a/tovimar", "/usr/bin/pkexec", "/run/user/7"),
              (V{"/a/tovimar", "--indexer"}));
    EXPECT_EQ(indexer_start_argv(Route::Unelevated, "/a/tovimar", "", std::nullopt),
              (V{"/a/tovimar", "--indexer"}));
    // pkexec runs programs with a cleaned environment, so the runtime folder travels as an
    // argument to env. Without a value the assignment is left out and env simply runs the program.
    EXPECT_EQ(
        indexer_start_argv(Route::Pkexec, "/a/tovimar", "/usr/bin/pkexec", "/run/user/7"),
        (V{"/usr/bin/pkexec", "env", "XDG_RUNTIME_DIR=/run/user/7", "/a/tovimar", "--indexer"}));
    EXPECT_EQ(indexer_start_argv(Route::Pkexec, "/a/tovimar", "/usr/bin/pkexec", std::nullopt),
              (V{"/usr/bin/pkexec", "env", "/a/tovimar", "--indexer"}));
}

// The program a start runs here: this test binary, which then runs only the helper below.
class IndexerStartThroughPkexec : public ::testing::Test {
protected:
    void SetUp() override {
        test_binary = current_exe_path().value_or("");
        ASSERT_FALSE(test_binary.empty());
        ::mkdir((sandbox.temp() / "bin").c_str(), 0700);
        // The script's folder goes first, so a lookup finds it ahead of an installed pkexec.
        env.set("PATH", sandbox.temp() / "bin:" + std::string(std::getenv("PATH")));
        // googletest reads these variables when a program starts, so the tests now running are
        // unaffected while the started binary picks the helper. They reach it because the fake
        // script passes its environment on.
        env.set("GTEST_FILTER", "IndexerStartHelper.DISABLED_ServeTree");
        env.set("GTEST_ALSO_RUN_DISABLED_TESTS", "1");
        env.set("TOVIMAR_TEST_SERVE_TREE", sandbox.temp() / "tree");
        env.set("TOVIMAR_TEST_SERVE_RELEASE", sandbox.temp() / "release");
        sandbox.temp().write("tree/notes.txt", "n");
        override_exe_path_for_tests(test_binary);
        // With root left false, the pkexec route is chosen even when the tests themselves run as
        // root.
        override_indexer_start_facts_for_tests(
            IndexerStartFacts{.raw_reads_blocked = true, .pkexec_found = true, .display = true});
    }
    void TearDown() override {
        // The overrides are not held by the fixture, so without this later tests in the process
        // would still see them.
        override_indexer_start_facts_for_tests(std::nullopt);
        clear_exe_path_override();
    }
    // A pkexec that records its arguments, then runs `tail`.
    void fake_pkexec(const std::string& tail) {
        // The recorded pid is the shell's, and a tail that begins with exec keeps it, so the file
        // then names the program itself. Arguments are appended one per line: one start leaves
        // four lines, a second would make eight.
        const std::string path = sandbox.temp().write(
            "bin/pkexec", "#!/bin/sh\necho $$ > '" + sandbox.temp() / "pkexec.pid" + "'\n" +
                              "printf '%s\\n' \"$@\" >> '" + argv_file() + "'\n" + tail + "\n");
        ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
    }
    std::string argv_file() const { return sandbox.temp() / "pkexec-argv"; }

    testing::HangGuard guard;
    IndexerSandbox sandbox;
    testing::ScopedEnv env;
    std::string test_binary;
};

TEST_F(IndexerStartThroughPkexec, StartsTheServiceOnceAndSeesItBuildThenReady) {
    fake_pkexec("exec \"$@\"");
    // The helper holds its build until the release file exists, so the service can be seen in this
    // state before the file is written.
    EXPECT_EQ(ensure_indexer_ready(60000), IndexerReadiness::Building);
    EXPECT_EQ(lines_of(argv_file()),
              (std::vector<std::string>{"env", "XDG_RUNTIME_DIR=" + sandbox.runtime_base(),
                                        test_binary, "--indexer"}));
    sandbox.temp().write("release", "");
    while (ensure_indexer_ready(60000) != IndexerReadiness::Ready) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(lines_of(argv_file()).size(), 4u) << "started more than once";
    EXPECT_EQ(testing::ask_indexer("Q\tnotes"),
              (std::vector<std::string>{"H\t" + sandbox.temp() / "tree/notes.txt\t0\t1", "D\t1"}));
    // The service outlives the call that started it, so it has to be told to end.
    EXPECT_EQ(testing::ask_indexer("X"), std::vector<std::string>{"D\tbye"});
}

TEST_F(IndexerStartThroughPkexec, DeclinedPromptMakesItUnavailableAtOnce) {
    // 126 is the code pkexec returns when the user dismisses the prompt.
    fake_pkexec("exit 126");
    EXPECT_EQ(ensure_indexer_ready(60000), IndexerReadiness::Unavailable);
    EXPECT_EQ(lines_of(argv_file()).size(), 4u);
}

TEST_F(IndexerStartThroughPkexec, NoSecondStartWhileTheFirstStillRuns) {
    // Acts like a prompt left open: the process lives, but no service answers.
    fake_pkexec("exec sleep 600");
    EXPECT_EQ(ensure_indexer_ready(10), IndexerReadiness::Unavailable);
    EXPECT_EQ(ensure_indexer_ready(10), IndexerReadiness::Unavailable);
    EXPECT_EQ(lines_of(argv_file()).size(), 4u) << "a second prompt";
    // As exec kept the shell's pid, the kill below hits the sleep itself, which would otherwise go
    // on for ten minutes.
    const std::vector<std::string> pid = lines_of(sandbox.temp() / "pkexec.pid");
    ASSERT_EQ(pid.size(), 1u);
    ::kill(std::stoi(pid[0]), SIGKILL);
}

// Run only as the program started above: the service over the test's tree, building until
// the test writes the release file.
TEST(IndexerStartHelper, DISABLED_ServeTree) {
    const char* tree = std::getenv("TOVIMAR_TEST_SERVE_TREE");
    const char* release = std::getenv("TOVIMAR_TEST_SERVE_RELEASE");
    if (!tree || !release) GTEST_SKIP() << "runs only as a started service";
    IndexerServiceConfig config{.build = testing::walked_build({tree})};
    // Waits for the file and then loads the volume in the usual way. The path is copied into the
    // closure as a string, so it does not depend on the storage getenv() points to.
    config.build.load = [release = std::string(release)](const VolumeToIndex& spec,
                                                         const std::atomic<bool>& cancel) {
        while (::access(release.c_str(), F_OK) != 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return load_volume_index(spec, cancel);
    };
    ::_exit(run_indexer_service(config));
}

}  // namespace
}  // namespace tovimar
