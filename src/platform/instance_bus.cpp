#include "platform/instance_bus.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <thread>

#include "platform/elevation.h"
#include "platform/fs.h"

namespace tovimar {
namespace {

sockaddr_in loopback_address(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Adds the owner of one table row bound to our port; false when the rows disagree.
bool take_rows(std::string_view table, uint16_t port, bool v6, std::optional<uid_t>& owner) {
    char wanted_v4[16], wanted_any_v4[16], wanted_v6[40], wanted_any_v6[40];
    std::snprintf(wanted_v4, sizeof wanted_v4, "0100007F:%04X", port);
    std::snprintf(wanted_any_v4, sizeof wanted_any_v4, "00000000:%04X", port);
    std::snprintf(wanted_v6, sizeof wanted_v6, "0000000000000000FFFF00000100007F:%04X", port);
    std::snprintf(wanted_any_v6, sizeof wanted_any_v6, "00000000000000000000000000000000:%04X",
                  port);
    std::istringstream lines{std::string(table)};
    std::string line;
    std::getline(lines, line);  // header
    while (std::getline(lines, line)) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits;
        unsigned long uid = 0;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >>
              uid)) {
            continue;
        }
        const bool ours = v6 ? (local == wanted_v6 || local == wanted_any_v6)
                             : (local == wanted_v4 || local == wanted_any_v4);
        if (!ours) continue;
        // `owner` is carried from the IPv4 table into the IPv6 one, so uid 1000 in one and 1001 in
        // the other also counts as a disagreement.
        if (owner && *owner != uid) return false;
        owner = static_cast<uid_t>(uid);
    }
    return true;
}

bool is_our_user(uid_t uid) { return uid == ::geteuid() || uid == invoking_user_id(); }

bool sent_by_our_user(uint16_t port) {
    const Result<std::string> v4 = read_whole_file("/proc/net/udp", 16u << 20);
    if (!v4) return false;
    const Result<std::string> v6 = read_whole_file("/proc/net/udp6", 16u << 20);
    // An unreadable IPv4 table has already dropped the datagram; an unreadable IPv6 table, as on a
    // kernel without IPv6, counts as one without rows.
    const std::optional<uid_t> owner = loopback_port_owner(*v4, v6 ? *v6 : std::string(), port);
    return owner && is_our_user(*owner);
}

}  // namespace

Result<UniqueFd> bind_loopback_udp(uint16_t port) {
    UniqueFd fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()) return os_error(errno, "socket");
    const sockaddr_in address = loopback_address(port);
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return os_error(errno, "bind 127.0.0.1:" + std::to_string(port));
    }
    return fd;
}

Result<BusListenerSocket> bind_bus_listener() {
    for (uint16_t i = 0; i < bus_port_count; ++i) {
        const uint16_t port = bus_first_port + i;
        Result<UniqueFd> bound = bind_loopback_udp(port);
        // Any bind failure, not just a port in use, moves on to the next port.
        if (!bound) continue;
        return BusListenerSocket{std::move(bound).value(), port};
    }
    return Error{"bind failed"};
}

Status send_bus_datagram(std::string_view datagram, std::chrono::milliseconds linger) {
    Result<UniqueFd> socket = bind_loopback_udp(0);
    if (!socket) return socket.error();
    // An own port of 0 matches no bus port, so none is skipped.
    send_bus_datagram_to_others(socket->get(), datagram, 0);
    std::this_thread::sleep_for(linger);
    return {};
}

void send_bus_datagram_to_others(int socket, std::string_view datagram, uint16_t own_port) {
    for (uint16_t i = 0; i < bus_port_count; ++i) {
        const uint16_t port = bus_first_port + i;
        if (port == own_port) continue;
        const sockaddr_in target = loopback_address(port);
        (void)::sendto(socket, datagram.data(), datagram.size(), MSG_DONTWAIT,
                       reinterpret_cast<const sockaddr*>(&target), sizeof target);
    }
}

std::optional<std::string> receive_bus_datagram(int socket, std::chrono::milliseconds wait) {
    pollfd ready{socket, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
    // A signal during the wait also ends it with none, just like a time-out.
    if (polled <= 0 || !(ready.revents & POLLIN)) return std::nullopt;

    char buffer[bus_datagram_limit];
    sockaddr_in sender{};
    iovec part{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    // Linux can report a datagram as ready and then discard it for a bad checksum; without
    // MSG_DONTWAIT this call could then block past `wait`.
    const ssize_t received = ::recvmsg(socket, &message, MSG_DONTWAIT);
    if (received < 0) return std::nullopt;
    if (message.msg_flags & MSG_TRUNC) return std::nullopt;
    // The owner lookup knows the sender only by port, so the address must be confirmed as loopback
    // first.
    if (message.msg_namelen < sizeof sender || sender.sin_family != AF_INET ||
        sender.sin_addr.s_addr != htonl(INADDR_LOOPBACK)) {
        return std::nullopt;
    }
    if (!sent_by_our_user(ntohs(sender.sin_port))) return std::nullopt;
    // An empty datagram gives an empty string, which differs from none.
    return std::string(buffer, static_cast<size_t>(received));
}

std::optional<uid_t> loopback_port_owner(std::string_view udp_table, std::string_view udp6_table,
                                         uint16_t port) {
    std::optional<uid_t> owner;
    if (!take_rows(udp_table, port, false, owner)) return std::nullopt;
    if (!take_rows(udp6_table, port, true, owner)) return std::nullopt;
    return owner;
}

}  // namespace tovimar
