#pragma once
// The sockets of the instance bus: UDP datagrams on 127.0.0.1 ports 3721–3728. A running
// instance listens on the first free port; senders send to all eight. Datagrams from sockets of
// other users are dropped (the sender's port is looked up in /proc/net/udp; fail closed).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

inline constexpr uint16_t bus_first_port = 3721;
inline constexpr uint16_t bus_port_count = 8;
inline constexpr size_t bus_datagram_limit = 2048;

// A UDP socket bound to 127.0.0.1:`port` (0: the system picks), without SO_REUSEADDR.
Result<UniqueFd> bind_loopback_udp(uint16_t port);

struct BusListenerSocket {
    UniqueFd socket;
    uint16_t port = 0;
};

// A socket on the first bus port that could be bound; "bind failed" when none could.
Result<BusListenerSocket> bind_bus_listener();

// Sends `datagram` to every bus port in order from a fresh socket, ignoring each send's result,
// and keeps the socket open for `linger` so that receivers can find its owner.
Status send_bus_datagram(std::string_view datagram,
                         std::chrono::milliseconds linger = std::chrono::milliseconds(250));

// Sends `datagram` from `socket` (a bound bus socket) to every bus port in rising order except
// `own_port`, without waiting; send failures are ignored.
void send_bus_datagram_to_others(int socket, std::string_view datagram, uint16_t own_port);

// Waits up to `wait` for one datagram on `socket`. Gives its bytes when it fitted the limit and
// came from a socket of one of our users; none on time-out, error or a dropped datagram.
std::optional<std::string> receive_bus_datagram(int socket, std::chrono::milliseconds wait);

// The owners of the sockets bound to 127.0.0.1:`port` (or the any address) in the texts of
// /proc/net/udp and /proc/net/udp6; none when no row names the port or the rows disagree.
std::optional<uid_t> loopback_port_owner(std::string_view udp_table, std::string_view udp6_table,
                                         uint16_t port);

}  // namespace tovimar
