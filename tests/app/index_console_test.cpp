/*
 * Tests the console roles at two levels: elapsed-time formatting and role selection as plain
 * calls, then the built entry program run as a child process with its output compared. The fixture
 * copies the entry and the full program side by side into a sandbox, and the tests start the copy
 * from there. Some tests run it against a started indexer, one against a thread that speaks the
 * socket protocol by hand, and others inspect the binaries or the handover to the full program.
 */
#include "app/index_console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "app/full_program.h"
#include "data/utf8.h"
#include "platform/local_socket.h"
#include "platform/process.h"
#include "platform/runtime_dir.h"
#include "search/indexer_protocol.h"
#include "support/built_programs.h"
#include "support/hang_guard.h"
#include "support/indexer_child.h"

namespace tovimar {
namespace {

TEST(IndexConsole, ElapsedTimeInTheLargestUnit) {
    using std::chrono::nanoseconds;
    // The unit is the largest one that gives at least 1, and the fraction is exact with trailing
    // zeros dropped: 12'500'000 ns is 12.5ms, while 12'000'001 ns keeps six decimals.
    struct Case {
        int64_t nanos;
        std::string text;
    } cases[] = {
        {0, "0ns"},
        {999, "999ns"},
        {1'000, "1µs"},
        {1'500, "1.5µs"},
        {12'500'000, "12.5ms"},
        {12'000'001, "12.000001ms"},
        {1'000'000'000, "1s"},
        {61'250'000'000, "61.25s"},
        {1'000'000'001, "1.000000001s"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_elapsed(nanoseconds(c.nanos)), c.text);
}

TEST(IndexConsole, TheEntryAnswersOnlyTheConsoleRoles) {
    using V = std::vector<std::string>;
    // A second role flag takes the command line away from the console, whether it stands after the
    // query (--indexer) or before it (--register-install).
    const struct {
        V args;
        bool answers;
    } cases[] = {
        {{"tovimar", "--index-query", "x"}, true},
        {{"tovimar", "--index-status"}, true},
        {{"tovimar"}, false},
        {{"tovimar", "--emit", "refresh", "/tmp"}, false},
        {{"tovimar", "--index-query", "x", "--indexer"}, false},
        {{"tovimar", "--register-install", "--index-status"}, false},
        {{"tovimar", "--finish-relocate=/old", "--index-status"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(console_answers(c.args), c.answers) << c.args.back();
}

// The built program, copied into the sandbox so that it has a Data folder of its own.
class IndexConsoleProgram : public ::testing::Test {
protected:
    void SetUp() override {
        program = sandbox.temp() / "app/tovimar";
        std::filesystem::create_directories(sandbox.temp() / "app");
        // Both programs are needed in one folder: the entry hands other roles to the tovimar-app
        // beside it.
        for (const char* name : {"tovimar", "tovimar-app"}) {
            std::filesystem::copy_file(testing::built_program_path(name),
                                       sandbox.temp() / ("app/" + std::string(name)));
        }
        env.set("HOME", sandbox.temp() / "home");
    }
    // Gives the result unjudged, for tests that expect a failing exit code or read the error
    // output.
    Result<ProcessOutput> run_raw(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        return run_process({.argv = argv});
    }
    // For runs that must succeed. ASSERT macros work only in functions returning void, so a failed
    // start is recorded with EXPECT and an empty string is returned before the result is
    // dereferenced.
    std::string run(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        const Result<ProcessOutput> output = run_process({.argv = argv});
        EXPECT_TRUE(output) << (output ? "" : output.error().message);
        if (!output) return "";
        EXPECT_EQ(output->exit_code, 0);
        return output->out;
    }

    testing::HangGuard guard;
    testing::IndexerSandbox sandbox;
    testing::ScopedEnv env;
    std::string program;
};

TEST_F(IndexConsoleProgram, TheEntryNeedsNoWindowToolkit) {
    const Result<ProcessOutput> dynamic = run_process({.argv = {"readelf", "-d", program}});
    ASSERT_TRUE(dynamic && dynamic->exit_code == 0);
    // Finding a NEEDED entry proves that readelf listed the dependencies, so the missing libQt
    // below means something. The list holds direct dependencies only.
    EXPECT_NE(dynamic->out.find("(NEEDED)"), std::string::npos) << dynamic->out;
    EXPECT_EQ(dynamic->out.find("libQt"), std::string::npos) << dynamic->out;
}

TEST_F(IndexConsoleProgram, TheFullProgramHoldsNoLargeThreadLocalBlock) {
    // Every thread started clears a copy of the block: the indexer starts several a query.
    const Result<ProcessOutput> headers =
        run_process({.argv = {"readelf", "-lW", program + "-app"}});
    ASSERT_TRUE(headers && headers->exit_code == 0);
    std::istringstream lines(headers->out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string type, offset, virtual_address, physical_address, file_size, memory_size;
        // The sixth column is the size in memory, which also counts zero-filled thread-local data
        // that takes no room in the file.
        fields >> type >> offset >> virtual_address >> physical_address >> file_size >> memory_size;
        if (type == "TLS") {
            // readelf prints the size in hexadecimal, hence base 16; 0x1000 is the largest value
            // that passes. A program without a TLS header passes too.
            EXPECT_LE(std::stoul(memory_size, nullptr, 16), 4096u) << line;
        }
    }
}

TEST_F(IndexConsoleProgram, OtherRolesReachTheFullProgram) {
    // A role only the full program knows does its work there.
    env.set("XDG_STATE_HOME", sandbox.temp() / "state")
        .set("XDG_DATA_HOME", sandbox.temp() / "data")
        .set("XDG_CONFIG_HOME", sandbox.temp() / "config");
    const Result<ProcessOutput> handed = run_raw({"--register-install"});
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->exit_code, 0) << handed->err;
    EXPECT_TRUE(std::filesystem::exists(sandbox.temp() / "app/install.json"));
    EXPECT_TRUE(std::filesystem::exists(sandbox.temp() / "state/tovimar/registration.json"));

    // With its neighbour gone the entry has nothing to hand the role to. It must say which path
    // failed and exit with 127, the code shells use for a command not found.
    std::filesystem::remove(sandbox.temp() / "app/tovimar-app");
    const Result<ProcessOutput> missing = run_raw({"--register-install"});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->exit_code, 127);
    EXPECT_EQ(missing->err, "tovimar: cannot start " + (sandbox.temp() / "app/tovimar-app") +
                                ": No such file or directory\n");
}

TEST_F(IndexConsoleProgram, PrintsStateHitsAndSummary) {
    const std::string tree = sandbox.temp() / "tree";
    sandbox.temp().write("tree/notes/a.txt", "abc");
    sandbox.temp().write("tree/old notes.md", "");
    sandbox.start({.build = testing::walked_build({tree})});
    testing::wait_until_ready();

    EXPECT_EQ(run({"--index-status"}), "indexer state: Some(Ready)\n");
    // The upper-case query must match lower-case names. The file a.txt is no hit although its
    // folder matches, so the count is 2.
    const std::string out = run({"--index-query", "NOTES"});
    // The number after the folder is left open, while the empty file must show 0. The fraction of
    // the elapsed time may not end in a zero.
    const std::regex expected(
        "indexer state: Some\\(Ready\\)\n" + tree + "/notes/\t[0-9]+\n" + tree +
        "/old notes\\.md\t0\n2 hits in [0-9]+(\\.[0-9]*[1-9])?(s|ms|µs|ns)\n");
    EXPECT_TRUE(std::regex_match(out, expected)) << out;
    EXPECT_EQ(testing::ask_indexer("X"), std::vector<std::string>{"D\tbye"});
}

TEST_F(IndexConsoleProgram, ReportsAServiceThatGoesAwayBeforeTheQuery) {
    // A stand-in that drops the query it is sent first, answers the status request that follows
    // and then stops listening.
    Result<RuntimeFolder> folder = open_runtime_dir();
    // These asserts come before the thread starts: leaving the test with a joinable std::thread
    // would call std::terminate.
    ASSERT_TRUE(folder) << folder.error().message;
    Result<UniqueFd> listener =
        listen_in_folder(folder->fd.get(), indexer_socket_name, ::geteuid());
    ASSERT_TRUE(listener) << listener.error().message;
    std::thread stand_in([&] {
        for (int connection = 0; connection < 2; ++connection) {
            Result<UniqueFd> peer = accept_peer(listener->get());
            if (!peer) return;
            SocketStream stream(std::move(peer.value()));
            const std::optional<std::string> request = read_frame(stream);
            if (connection == 0) {
                EXPECT_EQ(request, "Q\tnotes\t-");
                // Leaving this pass destroys the stream without a reply, so the program sees its
                // query dropped.
                continue;
            }
            // The name and the listener go before the status reply is written. Once the program
            // has read that reply, its next connection attempt cannot succeed, which keeps the
            // outcome free of a race.
            remove_in_folder(folder->fd.get(), indexer_socket_name);
            listener.value().reset();
            EXPECT_EQ(request, "S");
            (void)stream.write(frame_message("S\tbuilding\t0"));
            (void)stream.flush();
        }
    });
    // The state line comes from the status reply and the failure line from the query that follows
    // it.
    const std::string out = run({"--index-query", "notes"});
    stand_in.join();
    EXPECT_EQ(out, "indexer state: Some(Building)\nquery failed: indexer pipe not available\n");
}

TEST_F(IndexConsoleProgram, PrintsNamesWithFieldBreaksAndInvalidBytes) {
    const std::string tree = sandbox.temp() / "tree";
    // The tab, line break and backslash could be confused with the protocol's own separators or
    // escapes. The last three names are not valid UTF-8: a lone byte, an encoded surrogate and an
    // overlong slash.
    const std::vector<std::string> names = {
        "odd tab\tname", "odd line\nbreak\r",          "odd back\\slash",
        "odd \xff byte", "odd \xed\xa0\x80 surrogate", "odd \xc0\xaf overlong"};
    for (const std::string& name : names) sandbox.temp().write("tree/" + name, "12");
    sandbox.start({.build = testing::walked_build({tree})});
    testing::wait_until_ready();

    const std::string out = run({"--index-query", "odd"});
    // A set ignores order and repeated lines; the hit count checked at the end covers the number
    // of results.
    std::set<std::string> printed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) printed.insert(line);
    // Each name whole, as the pane shows it (bytes that are no UTF-8 replaced); the line break
    // inside a name ends a console line, so that name is checked in pieces.
    for (const std::string& name : names) {
        if (name.find('\n') != std::string::npos) continue;
        EXPECT_TRUE(printed.count(tree + "/" + to_valid_utf8(name) + "\t2")) << name << "\n" << out;
    }
    // getline cuts this name at its line break, so the folder and first half form one line, and
    // the second half carries the size of 2 bytes.
    EXPECT_TRUE(printed.count(tree + "/odd line")) << out;
    EXPECT_TRUE(printed.count("break\r\t2")) << out;
    EXPECT_NE(out.find("\n6 hits in "), std::string::npos) << out;
    EXPECT_EQ(testing::ask_indexer("X"), std::vector<std::string>{"D\tbye"});
}

}  // namespace
}  // namespace tovimar
