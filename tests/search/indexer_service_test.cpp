/*
 * Runs the index service as a separate process and checks what clients see on its socket and which
 * exit code it ends with. A test fills a config, mostly with synthetic volumes, and hands it to
 * the sandbox, which starts the service and returns its pid; the test then asks through the client
 * functions or writes raw bytes to a pipe. Queries that need hits must come after
 * wait_until_ready(), because the service answers with an error until its first build ends. An "X"
 * request, an idle limit or a failed start ends the process, and sandbox.wait() gives the code to
 * compare.
 */
#include "search/indexer_service.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "search/index_search.h"
#include "search/indexer_client.h"
#include "support/hang_guard.h"
#include "support/indexer_child.h"

namespace tovimar {
namespace {

using testing::ask_indexer;
using testing::IndexerSandbox;
using testing::synthetic_build;
using testing::synthetic_volume;
using testing::SyntheticEntry;
using testing::wait_until_ready;
using Lines = std::vector<std::string>;

// On Linux 65534 is by custom the unprivileged nobody account. The peer test also uses 65533
// (nobody - 1) as a user who is neither root nor this one.
constexpr uid_t nobody = 65534;

// Entries are numbered from 6 in list order, and the second value is the parent's number, 5 being
// the volume's root. In /v/c, hit-c1 is 6, hit-c2 7, sub 8 and hit-c3 9, so hit-c3 with parent 8
// becomes /v/c/sub/hit-c3. The status count of 13 is the ten entries plus one per volume, (4+1) +
// (1+1) + (5+1), so an entry added here changes the expected status replies.
IndexerServiceConfig two_volume_config() {
    // /v/c holds c1, c2, c3 (and a folder "c-dir"); /v/d holds d1.
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume(
        "/v/c",
        {{"hit-c1"}, {"hit-c2", 5, false, 20}, {"sub", 5, true}, {"hit-c3", 8, false, 30}}));
    volumes.push_back(synthetic_volume("/v/d", {{"HIT-d1", 5, false, 7}}));
    // Windows and WindowsApps share a prefix and hold entries of the same name (parents 6 and 7).
    // A scope compared as plain text would let /m/Windows take in /m/WindowsApps as well; the
    // queries with that scope expect one hit.
    volumes.push_back(synthetic_volume(
        "/m", {{"Windows", 5, true}, {"WindowsApps", 5, true}, {"x", 6}, {"x", 7}, {"Win.ini"}}));
    return {.build = synthetic_build(std::move(volumes))};
}

// The guard is declared before the sandbox, so it is destroyed after it and still covers the
// sandbox's teardown.
struct IndexerServiceTest : ::testing::Test {
    testing::HangGuard guard;
    IndexerSandbox sandbox;
};

TEST_F(IndexerServiceTest, AnswersQueriesAndStatusOverTheSocket) {
    const pid_t service = sandbox.start(two_volume_config());
    wait_until_ready();
    // Pieces of a request are split at tabs: a query gives needle and scope, "F" adds how many
    // hits to send, and "-" means no scope. A hit comes back as path, folder flag and size. The
    // needle is trimmed and matched in any case, while a scope drops trailing slashes but keeps
    // its case. A scope takes in its own folder, so "sub" is found within /v/c/sub. A blank needle
    // gives zero hits, whereas "F" without a count is an error.
    struct Case {
        std::string request;
        Lines reply;
    } cases[] = {
        {"S", {"S\tready\t13"}},
        {"S\textra\tpieces", {"S\tready\t13"}},
        {"", {"E\tbad request"}},
        {"s", {"E\tbad request"}},
        {"S ", {"E\tbad request"}},
        {"Q", {"D\t0"}},
        {"Q\t  \t-", {"D\t0"}},
        // Turns in volume order: c1, d1, c2, c3.
        {"Q\thit",
         {"H\t/v/c/hit-c1\t0\t0", "H\t/v/d/HIT-d1\t0\t7", "H\t/v/c/hit-c2\t0\t20",
          "H\t/v/c/sub/hit-c3\t0\t30", "D\t4"}},
        {"Q\t HIT \t-",
         {"H\t/v/c/hit-c1\t0\t0", "H\t/v/d/HIT-d1\t0\t7", "H\t/v/c/hit-c2\t0\t20",
          "H\t/v/c/sub/hit-c3\t0\t30", "D\t4"}},
        {"Q\thit\t/v/c/sub/", {"H\t/v/c/sub/hit-c3\t0\t30", "D\t1"}},
        {"Q\thit\t/v/c//",
         {"H\t/v/c/hit-c1\t0\t0", "H\t/v/c/hit-c2\t0\t20", "H\t/v/c/sub/hit-c3\t0\t30", "D\t3"}},
        {"Q\tsub\t/v/c/sub", {"H\t/v/c/sub\t1\t0", "D\t1"}},
        {"Q\thit\t/v/C", {"D\t0"}},  // case kept
        {"Q\tx\t/m/Windows", {"H\t/m/Windows/x\t0\t0", "D\t1"}},
        {"Q\twin\t/m/Windows", {"H\t/m/Windows\t1\t0", "D\t1"}},
        {"Q\thit\t/",
         {"H\t/v/c/hit-c1\t0\t0", "H\t/v/d/HIT-d1\t0\t7", "H\t/v/c/hit-c2\t0\t20",
          "H\t/v/c/sub/hit-c3\t0\t30", "D\t4"}},
        {"Q\thit\t/v/d\textra", {"D\t0"}},  // the fourth piece belongs to the scope
        // The first hits of the same answer; "D" counts them all.
        {"F\thit\t-\t2", {"H\t/v/c/hit-c1\t0\t0", "H\t/v/d/HIT-d1\t0\t7", "D\t4"}},
        {"F\thit\t/v/c\t0", {"D\t3"}},
        {"F\thit\t/v/c/sub\t9", {"H\t/v/c/sub/hit-c3\t0\t30", "D\t1"}},
        {"F\thit\t-", {"E\tbad request"}},
    };
    // One service answers the whole table, so a bad request must leave it fit for the next row.
    for (const Case& c : cases) EXPECT_EQ(ask_indexer(c.request), c.reply) << c.request;

    EXPECT_EQ(ask_indexer("X"), Lines{"D\tbye"});
    // The reply may arrive while the process is still ending, so the socket file is looked for
    // only after the exit.
    EXPECT_EQ(sandbox.wait(service), 0);
    struct stat st {};
    EXPECT_NE(::lstat(sandbox.socket_path().c_str(), &st), 0) << "socket left behind";
}

TEST_F(IndexerServiceTest, SaysBuildingUntilTheFirstBuildEnds) {
    const std::string release = sandbox.temp() / "release";
    IndexerServiceConfig config = two_volume_config();
    // The build waits for this file to appear, so the building state lasts as long as the test
    // needs and does not depend on timing.
    config.build = testing::held_until(config.build, release);
    sandbox.start(config);
    EXPECT_EQ(ask_indexer("S"), Lines{"S\tbuilding\t0"});
    EXPECT_EQ(ask_indexer("Q\thit\t-"), Lines{"E\tbuilding"});
    // A service that is up but has no index yet counts as Building, not as Unavailable.
    EXPECT_EQ(ensure_indexer_ready(1000), IndexerReadiness::Building);
    sandbox.temp().write("release", "");
    wait_until_ready();
    EXPECT_EQ(ask_indexer("S"), Lines{"S\tready\t13"});
    EXPECT_EQ(ensure_indexer_ready(1000), IndexerReadiness::Ready);
}

TEST_F(IndexerServiceTest, FramingFaultsCostOnlyThatConnection) {
    sandbox.start(two_volume_config());
    wait_until_ready();
    // The prefix is four bytes, lowest first, and the strings are given a length because they
    // contain zero bytes. 01 00 40 00 is 0x400001 = 4194305, one past the limit, so the connection
    // is closed without a reply. 00 00 40 00 is 4194304, exactly the limit: "Z" and 4194303 more
    // bytes are read whole and then refused as a request, not as a frame.
    struct Case {
        std::string bytes;
        Lines reply;
    } cases[] = {
        {std::string("\x01\x00\x40\x00", 4), {"<closed>"}},   // 4 MiB + 1 announced
        {std::string("\x05\x00\x00\x00S", 5), {"<closed>"}},  // cut short
        {std::string("\x00\x00\x40\x00", 4) + "Z" + std::string(4194303, 'z'), {"E\tbad request"}},
    };
    for (const Case& c : cases) {
        {
            // The pipe lives in this inner block, so it is closed before the status request that
            // shows the service still answers others.
            std::optional<SocketStream> pipe = connect_indexer_pipe();
            ASSERT_TRUE(pipe);
            ASSERT_TRUE(pipe->write(c.bytes).ok());
            ASSERT_TRUE(pipe->flush().ok());
            // Ends the sending side, so the service sees the end of input right after the bytes.
            // Without this the short frame would look like a slow client and the read below would
            // wait for the service's deadline.
            if (c.reply.front() == "<closed>") ::shutdown(pipe->fd(), SHUT_WR);
            std::optional<std::string> line = read_pipe_message(*pipe);
            EXPECT_EQ(line.value_or("<closed>"), c.reply.front());
        }
        EXPECT_EQ(ask_indexer("S"), Lines{"S\tready\t13"});
    }
}

// A connection that has sent a length prefix announcing ten bytes, and three of them.
SocketStream half_frame_client() {
    std::optional<SocketStream> pipe = connect_indexer_pipe();
    // EXPECT and not ASSERT: the bare return inside ASSERT does not compile in a function that
    // returns a value.
    EXPECT_TRUE(pipe);
    // Seven is four bytes of prefix plus three of content; a plain literal would end at its first
    // zero byte.
    EXPECT_TRUE(pipe->write(std::string("\x0a\x00\x00\x00Q\th", 7)).ok());
    EXPECT_TRUE(pipe->flush().ok());
    return std::move(*pipe);
}

// With a zero timeout poll() returns 0 when nothing is waiting. A closed peer makes the socket
// readable, and so does an unread reply, so true means that neither a close nor an answer has
// arrived.
bool still_open(const SocketStream& stream) {
    pollfd entry{stream.fd(), POLLIN, 0};
    return ::poll(&entry, 1, 0) == 0;
}

TEST_F(IndexerServiceTest, StalledClientsDoNotHoldOthers) {
    // Enough hits that an answer nobody reads fills the socket.
    std::vector<SyntheticEntry> many;
    for (int i = 0; i < 60000; ++i) many.push_back({"many-" + std::to_string(i)});
    IndexerServiceConfig config = two_volume_config();
    std::vector<IndexedVolume> volumes;
    volumes.push_back(synthetic_volume("/v/c", {{"hit-c1"}}));
    volumes.push_back(synthetic_volume("/v/many", many));
    config.build = synthetic_build(std::move(volumes));
    sandbox.start(config);
    wait_until_ready();

    SocketStream half = half_frame_client();
    // This client asks for the 60000 hits and then reads nothing, so the service cannot send on
    // once the socket buffers are full.
    std::optional<SocketStream> deaf = connect_indexer_pipe();
    ASSERT_TRUE(deaf);
    ASSERT_TRUE(write_pipe_message(*deaf, "Q\tmany"));
    // Others are answered at once while both hold their connections.
    EXPECT_EQ(ask_indexer("Q\thit-c1"), (Lines{"H\t/v/c/hit-c1\t0\t0", "D\t1"}));
    // 60001 entries plus one for each of the two volumes.
    EXPECT_EQ(ask_indexer("S"), Lines{"S\tready\t60003"});
    // Checked before the blocking read below; otherwise a service that drops half frames straight
    // away would pass too.
    EXPECT_TRUE(still_open(half)) << "closed before its deadline";
    // The deadlines then close both: the half frame is never answered, the unread answer is cut.
    EXPECT_EQ(read_pipe_message(half), std::nullopt);
    size_t hits = 0;
    // Reading sooner would drain the buffers and let the answer go on, so the test first sits out
    // the deadline. What can be read afterwards is what was sent before the cut, which lacks the
    // end of the answer. How much that is depends on the buffers, hence an upper bound on the hits
    // and no exact number.
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const Status answer = read_query_answer(*deaf, [&](const IndexHit&) { ++hits; });
    EXPECT_FALSE(answer) << "an answer stalled past its deadline came whole";
    EXPECT_LT(hits, 50000u);
}

TEST_F(IndexerServiceTest, ThousandSilentClientsDelayNoQuery) {
    sandbox.start(two_volume_config());
    wait_until_ready();
    std::vector<SocketStream> silent;
    // These clients connect and send nothing, unlike the eight below, which have begun a frame.
    for (int i = 0; i < 1000; ++i) {
        std::optional<SocketStream> pipe = connect_indexer_pipe();
        ASSERT_TRUE(pipe) << i;
        silent.push_back(std::move(*pipe));
    }
    std::vector<SocketStream> stalled;
    for (int i = 0; i < 8; ++i) stalled.push_back(half_frame_client());
    // Answered while every one of them still holds its connection: nobody waited for their
    // deadlines.
    EXPECT_EQ(ask_indexer("Q	hit-c1"), (Lines{"H\t/v/c/hit-c1\t0\t0", "D\t1"}));
    // The same check through the full search call, given one second to wait for the index. The
    // label tells which source answered, so "index" shows that the 1008 held connections did not
    // push the search elsewhere.
    const IndexSearchResult popup =
        index_search("hit-c2", "/v/c", {.index_wait = std::chrono::seconds(1)});
    EXPECT_EQ(popup.label, "index");
    EXPECT_EQ(popup.hits, (std::vector<IndexHit>{{"/v/c/hit-c2", false, 20}}));
    // ASSERT stops at the first closed client, which keeps a failure from being reported up to a
    // thousand times.
    for (const SocketStream& client : silent) ASSERT_TRUE(still_open(client));
    for (const SocketStream& client : stalled) EXPECT_TRUE(still_open(client));
    // Their deadlines then close them, without an answer.
    for (SocketStream& client : stalled) EXPECT_EQ(read_pipe_message(client), std::nullopt);
}

TEST_F(IndexerServiceTest, OneUserHoldsABoundedNumberOfConnections) {
    // The held connections stay silent for as long as opening them all takes on a busy machine.
    IndexerServiceConfig config = two_volume_config();
    config.first_request_limit = std::chrono::minutes(10);
    sandbox.start(config);
    wait_until_ready();
    std::vector<SocketStream> held;
    // Fills the quota exactly, so the connection that ask_indexer() opens next is the first one
    // over it. That client is told the reason instead of just being closed.
    for (size_t i = 0; i < indexer_connections_per_user; ++i) {
        std::optional<SocketStream> pipe = connect_indexer_pipe();
        ASSERT_TRUE(pipe) << i;
        held.push_back(std::move(*pipe));
    }
    EXPECT_EQ(ask_indexer("S"), Lines{"E\ttoo many connections from this user"});
    // One given back makes room again; the ones held are still served.
    held.pop_back();
    EXPECT_EQ(ask_indexer("Q\thit-c1"), (Lines{"H\t/v/c/hit-c1\t0\t0", "D\t1"}));
    ASSERT_TRUE(write_pipe_message(held.front(), "S"));
    EXPECT_EQ(read_pipe_message(held.front()), "S\tready\t13");
}

TEST_F(IndexerServiceTest, SecondServiceEndsAtOnceAndTheFirstEndsOnRequest) {
    const std::string root = sandbox.temp() / "tree";
    sandbox.temp().write("tree/notes/today.txt", "12345");
    sandbox.temp().write("tree/other.txt", "");
    const pid_t first = sandbox.start({.build = testing::walked_build({root})});
    wait_until_ready();
    // The needle is in capitals and the name is not. The size 5 is that of the five bytes written
    // above, so the entry comes from a walk of the real folder.
    EXPECT_EQ(ask_indexer("Q\tTODAY"), (Lines{"H\t" + root + "/notes/today.txt\t0\t5", "D\t1"}));

    // Started on the same runtime folder while the first one serves. Exit code 0 means that
    // finding a service already there is no failure, and the status request after it shows that
    // the newcomer did not take the socket away.
    const pid_t second = sandbox.start({.build = testing::walked_build({root})});
    EXPECT_EQ(sandbox.wait(second), 0);
    // rfind() with position 0 is a starts-with test, which leaves the record count of the walked
    // tree open.
    EXPECT_EQ(ask_indexer("S").front().rfind("S\tready\t", 0), 0u);

    // The watchers run meanwhile; "X" ends the process all the same.
    EXPECT_EQ(ask_indexer("X"), Lines{"D\tbye"});
    EXPECT_EQ(sandbox.wait(first), 0);
}

TEST_F(IndexerServiceTest, EndsWhenIdleOnceBuilt) {
    IndexerServiceConfig config = two_volume_config();
    // With a check every 20 ms and a limit of zero seconds the service ends by itself soon after
    // its build. There is no wait_until_ready() here, because the process may be gone before a
    // client could ask.
    config.watchdog_period = std::chrono::milliseconds(20);
    config.idle_limit_seconds = 0;
    const pid_t service = sandbox.start(config);
    EXPECT_EQ(sandbox.wait(service), 0);
}

TEST_F(IndexerServiceTest, EndsWithThreeWhenNothingCanBeIndexed) {
    IndexerServiceConfig config;
    config.build = synthetic_build({synthetic_volume("/v/empty", {})});
    // The build still names a volume but loading it yields nothing, so there is no index to serve.
    config.build.load = [](const VolumeToIndex&, const std::atomic<bool>&) {
        return std::optional<IndexedVolume>();
    };
    EXPECT_EQ(sandbox.wait(sandbox.start(config)), 3);
}

TEST_F(IndexerServiceTest, EndsWithFourWhenTheSocketCannotBeMade) {
    ::mkdir(sandbox.runtime_folder().c_str(), 0700);
    // Puts a folder with a file in it where the socket belongs: unlink() and rmdir() cannot clear
    // it, and bind() fails on a path that exists. The runtime folder is made 0700 beforehand
    // because a wider mode ends the service with 6, as the next test shows.
    sandbox.temp().write("run/tovimar/indexer.sock/keep", "");
    EXPECT_EQ(sandbox.wait(sandbox.start(two_volume_config())), 4);
}

TEST_F(IndexerServiceTest, EndsWithSixInAnUnsafeFolder) {
    const std::string folder = sandbox.runtime_folder();
    const std::string elsewhere = sandbox.temp() / "elsewhere";
    ::mkdir(elsewhere.c_str(), 0700);
    // The symlink leads to a proper 0700 folder, so it is refused for being a link and not for
    // where it points.
    struct Case {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"symlink", [&] { ::symlink(elsewhere.c_str(), folder.c_str()); }},
        {"open to others", [&] { ::mkdir(folder.c_str(), 0755); }},
        {"someone else's",
         [&] {
             ::mkdir(folder.c_str(), 0700);
             ASSERT_EQ(::chown(folder.c_str(), ::geteuid() == 0 ? nobody : 0, -1),
                       ::geteuid() == 0 ? 0 : -1);
         }},
    };
    // The path must be free again for the next make(): unlink() takes away the symlink, rmdir() an
    // empty folder, and the call that does not fit just fails.
    for (const Case& c : cases) {
        // Without root the folder would stay the user's own, the service would accept it and keep
        // running, and wait() would have no exit to report.
        if (std::string(c.name) == "someone else's" && ::geteuid() != 0) continue;
        c.make();
        EXPECT_EQ(sandbox.wait(sandbox.start(two_volume_config())), 6) << c.name;
        ::unlink(folder.c_str());
        ::rmdir(folder.c_str());
    }
}

TEST_F(IndexerServiceTest, FolderAndSocketBelongToTheInvokingUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act for another user";
    // Both ends act for the user who elevated them.
    testing::ScopedEnv env;
    // Has to be set before start(), so that the service process inherits it.
    env.set("PKEXEC_UID", std::to_string(nobody));
    const pid_t service = sandbox.start(two_volume_config());
    wait_until_ready();
    struct Case {
        std::string path;
        mode_t type, mode;
    } cases[] = {
        {sandbox.runtime_folder(), S_IFDIR, 0700},
        {sandbox.socket_path(), S_IFSOCK, 0600},
        {sandbox.runtime_folder() + "/indexer.lock", S_IFREG, 0600},
    };
    for (const Case& c : cases) {
        // lstat() does not follow a symlink, and the mask 07777 below also shows set-id and sticky
        // bits.
        struct stat st {};
        ASSERT_EQ(::lstat(c.path.c_str(), &st), 0) << c.path;
        EXPECT_EQ(st.st_mode & S_IFMT, c.type) << c.path;
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.path;
        EXPECT_EQ(st.st_uid, nobody) << c.path;
    }

    // Let anyone reach the socket, so only the peer check stands in the way.
    for (const std::string& folder :
         {sandbox.temp().path(), sandbox.runtime_base(), sandbox.runtime_folder()}) {
        // 0711 lets others pass through a folder without listing it, which is enough to reach a
        // known path. It comes after the start because the service refuses a folder that is open
        // to others. Without it the stranger's connect would fail on permissions, with exit code 3
        // below, before any peer check.
        ASSERT_EQ(::chmod(folder.c_str(), 0711), 0);
    }
    ASSERT_EQ(::chmod(sandbox.socket_path().c_str(), 0666), 0);
    struct Peer {
        uid_t uid;
        std::string first_reply;
    } peers[] = {{nobody - 1, "<closed>"}, {nobody, "S\tready\t13"}};
    for (const Peer& p : peers) {
        // A child per uid, because setuid() from root gives up root for good in that process. The
        // exit code names the step that failed: 2 for setuid, 3 for connect, 1 for an unexpected
        // reply.
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(p.uid) != 0) ::_exit(2);
            Result<UniqueFd> fd = connect_local_socket(sandbox.socket_path());
            if (!fd) ::_exit(3);
            SocketStream stream(std::move(fd.value()));
            // A refused peer may find the connection closed before it writes.
            std::optional<std::string> reply;
            if (write_pipe_message(stream, "S")) reply = read_pipe_message(stream);
            ::_exit(reply.value_or("<closed>") == p.first_reply ? 0 : 1);
        }
        EXPECT_EQ(sandbox.wait(child), 0) << p.uid;
    }
    // Back to the mode the service gave the folder, before the usual client functions use it
    // again.
    ASSERT_EQ(::chmod(sandbox.runtime_folder().c_str(), 0700), 0);
    EXPECT_EQ(ask_indexer("X"), Lines{"D\tbye"});
    EXPECT_EQ(sandbox.wait(service), 0);
}

TEST_F(IndexerServiceTest, ClientRefusesAServiceOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a peer as another user";
    ::mkdir(sandbox.runtime_folder().c_str(), 0700);
    const std::string path = sandbox.socket_path();
    // A listener that answers every status request, made by root and listening as nobody:
    // the peer's uid is the one in force at listen().
    const pid_t impostor = ::fork();
    if (impostor == 0) {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{.sun_family = AF_UNIX};
        // The initializer zeroes the rest of the address, so the copied path is followed by a zero
        // byte.
        std::memcpy(address.sun_path, path.data(), path.size());
        if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(2);
        }
        ::chmod(path.c_str(), 0666);
        // Binding comes first because nobody may not create a file in root's 0700 folder.
        // Listening before setuid() would show root as the peer, and the client would have no
        // reason to refuse.
        if (::setuid(nobody) != 0 || ::listen(fd.get(), 16) != 0) ::_exit(3);
        for (;;) {
            Result<UniqueFd> peer = accept_peer(fd.get());
            if (!peer) ::_exit(4);
            SocketStream stream(std::move(peer.value()));
            // Whatever the request says, the reply is that of a ready service, which leaves the
            // uid as the thing to object to.
            if (read_frame(stream)) (void)write_pipe_message(stream, "S\tready\t1");
        }
    }
    // Ended on every way out of the test: a live child keeps the test's output open.
    struct EndChild {
        IndexerSandbox& sandbox;
        pid_t pid;
        ~EndChild() {
            ::kill(pid, SIGKILL);
            // Reaps the child after the kill; the accept loop goes on as long as accepting works,
            // so waiting without the kill could block.
            sandbox.wait(pid);
        }
    } end_impostor{sandbox, impostor};
    {
        // The socket file appears at bind, before listen: only a connect says it listens.
        Result<UniqueFd> raw = connect_local_socket(path);
        // Up to 2000 tries 5 ms apart, about ten seconds.
        for (int tries = 0; !raw && tries < 2000; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            raw = connect_local_socket(path);
        }
        ASSERT_TRUE(raw);
        // Proves the setup first: a listener is there and its uid is nobody, so the refusal below
        // cannot be a plain failure to connect.
        EXPECT_EQ(socket_peer_uid(raw->get()), nobody);
    }
    EXPECT_FALSE(connect_indexer_pipe());
}

}  // namespace
}  // namespace tovimar
