/*
 * Checks the datagram bus by which instances on one machine reach each other over loopback UDP
 * ports. A listener takes a port from a fixed range, a send goes out to the listeners, and a
 * received datagram counts only if its size is within the limit and its sending socket belongs to
 * the same user. The owner is found by looking up the sender's port in the kernel's UDP tables, so
 * the parsing is tested on made-up tables first and the whole path on real sockets afterwards.
 * Tests that bind ports take BusPortsLock before anything else.
 */
#include "platform/instance_bus.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "support/bus_ports.h"

namespace tovimar {
namespace {

// Column titles as the kernel prints them; this line holds no socket and has to be passed over by
// the parser.
constexpr std::string_view udp_header =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
    "timeout inode ref pointer drops\n";

// Builds one table row in the kernel's layout, with the local address and port in hexadecimal and
// the uid in decimal.
std::string udp_row(std::string_view local, unsigned uid) {
    return "  12: " + std::string(local) +
           " 00000000:0000 07 00000000:00000000 00:00000000 00000000  " + std::to_string(uid) +
           "        0 4242 2 0000000000000000 0\n";
}

TEST(InstanceBusOwner, FindsTheSenderPortInTheUdpTables) {
    const std::string v4 = std::string(udp_header) + udp_row("0100007F:0E89", 1000) +
                           udp_row("00000000:1F90", 0) + udp_row("0100007F:C350", 1000) +
                           udp_row("0100007F:C351", 33);
    const std::string v6 = std::string(udp_header) +
                           udp_row("0000000000000000FFFF00000100007F:C351", 1000) +
                           udp_row("00000000000000000000000000000000:D000", 7);
    struct Case {
        uint16_t port;
        std::optional<uid_t> owner;
    } cases[] = {
        {0xC350, 1000},          // 127.0.0.1
        {0x1F90, 0},             // any address
        {0xD000, 7},             // v6 any address
        {0xC351, std::nullopt},  // two sockets of two users: fail closed
        {0x1234, std::nullopt},  // no row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loopback_port_owner(v4, v6, c.port), c.owner) << c.port;
    }
    // Without tables there is no owner, so an unreadable table cannot pass for a match.
    EXPECT_EQ(loopback_port_owner("", "", 0xC350), std::nullopt);
}

// Sends raw bytes to `port` from a socket of this process, kept open until `done`.
void send_raw(uint16_t port, const std::string& bytes, Result<UniqueFd>& socket) {
    // Port 0 lets the kernel choose a free one. The socket goes out through the reference because
    // a function using ASSERT must return void, and closing it here would remove its row from the
    // UDP table before the receiver looks.
    socket = bind_loopback_udp(0);
    ASSERT_TRUE(socket.ok());
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::sendto(socket->get(), bytes.data(), bytes.size(), 0,
                       reinterpret_cast<const sockaddr*>(&target), sizeof target),
              static_cast<ssize_t>(bytes.size()));
}

TEST(InstanceBusPorts, ListenersTakeTheFirstFreePortsAndEachGetsOneSend) {
    // Declared before the listeners, so it is destroyed after their sockets are closed. The
    // expected port numbers below hold only while nobody else is using the range.
    testing::BusPortsLock ports;
    Result<BusListenerSocket> first = bind_bus_listener();
    ASSERT_TRUE(first.ok()) << first.error().message;
    Result<BusListenerSocket> second = bind_bus_listener();
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(first->port, bus_first_port);
    EXPECT_EQ(second->port, bus_first_port + 1);

    // One send has to reach both listeners: each has its own port and its own queue.
    std::thread sender([] { ASSERT_TRUE(send_bus_datagram("{\"kind\":\"cd\"}").ok()); });
    const auto a = receive_bus_datagram(first->socket.get(), std::chrono::seconds(10));
    const auto b = receive_bus_datagram(second->socket.get(), std::chrono::seconds(10));
    sender.join();
    EXPECT_EQ(a, "{\"kind\":\"cd\"}");
    EXPECT_EQ(b, "{\"kind\":\"cd\"}");
}

TEST(InstanceBusPorts, OversizedDatagramIsDroppedAndTheNextArrives) {
    testing::BusPortsLock ports;
    Result<BusListenerSocket> listener = bind_bus_listener();
    ASSERT_TRUE(listener.ok());
    // Both sockets stay open until the end of the test, so the sender's port can still be looked
    // up when its datagram is read.
    Result<UniqueFd> big = Error{""}, small = Error{""};
    send_raw(listener->port, std::string(bus_datagram_limit + 1, 'x'), big);
    send_raw(listener->port, std::string(bus_datagram_limit, 'y'), small);
    // A dropped datagram ends the call with nothing instead of making it wait for the next, so the
    // one of exactly the limit needs a second call.
    EXPECT_EQ(receive_bus_datagram(listener->socket.get(), std::chrono::seconds(10)), std::nullopt);
    EXPECT_EQ(receive_bus_datagram(listener->socket.get(), std::chrono::seconds(10)),
              std::string(bus_datagram_limit, 'y'));
}

TEST(InstanceBusPorts, DatagramOfAnotherUserIsDropped) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    testing::BusPortsLock ports;
    Result<BusListenerSocket> listener = bind_bus_listener();
    ASSERT_TRUE(listener.ok());

    // Through sent the child reports that its datagram is out; through finish the parent tells it
    // to exit.
    int sent[2], finish[2];
    ASSERT_EQ(::pipe(sent), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(finish[1]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (::setresgid(nobody->pw_gid, nobody->pw_gid, nobody->pw_gid) != 0 ||
            ::setresuid(nobody->pw_uid, nobody->pw_uid, nobody->pw_uid) != 0) {
            ::_exit(2);
        }
        Result<UniqueFd> socket = Error{""};
        send_raw(listener->port, "{\"kind\":\"quit\"}", socket);
        (void)::write(sent[1], "s", 1);
        char byte;
        (void)::read(finish[0], &byte, 1);  // keep the socket until the parent has looked
        ::_exit(0);
    }
    ::close(sent[1]);
    ::close(finish[0]);
    char byte = 0;
    // With the parent's copy of the write end closed, a child that exits early makes this read
    // return 0 instead of blocking.
    ASSERT_EQ(::read(sent[0], &byte, 1), 1);
    // Our own datagram queued after the foreign one shows the foreign one was seen and dropped.
    std::thread own([] { (void)send_bus_datagram("own"); });
    // Both datagrams lie in one queue with the foreign one in front, so the first call is expected
    // to give nothing and the second to give our own.
    const auto foreign = receive_bus_datagram(listener->socket.get(), std::chrono::seconds(10));
    const auto got = receive_bus_datagram(listener->socket.get(), std::chrono::seconds(10));
    own.join();
    ::close(finish[1]);
    ::close(sent[0]);
    // Closing finish[1] ended the child's read, so it can exit. Status 0 also proves that the
    // change of user worked; a failure there exits with 2.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(foreign, std::nullopt);
    EXPECT_EQ(got, "own");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tovimar
