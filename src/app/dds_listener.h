#pragma once
// The listener thread "tovimar-dds": it collects bus messages into an inbox that keeps the 64
// newest, for the workspace's pump to take.

#include <cstdint>
#include <memory>
#include <thread>

#include "app/dds_message.h"
#include "data/channel.h"
#include "platform/result.h"
#include "platform/unique_fd.h"
#include "platform/wake_signal.h"

namespace tovimar {

inline constexpr size_t dds_inbox_capacity = 64;

using DdsInbox = Channel<DdsEvent>;

// Receives until `stop` is raised, sleeping in poll() on both between datagrams (no wake-ups while
// the bus is quiet). Datagrams that are oversized, not UTF-8, not JSON or from other users are
// dropped.
void run_dds_listener(int socket, DdsInbox& inbox, const WakeSignal& stop);

// A running listener; dropping it raises the stop signal, joins the thread and closes the socket.
class DdsListener {
public:
    DdsListener(UniqueFd socket, uint16_t port, WakeSignal stop);
    ~DdsListener();
    DdsListener(const DdsListener&) = delete;
    DdsListener& operator=(const DdsListener&) = delete;

    uint16_t port() const { return port_; }
    // The bound socket, for sending from the instance's own port.
    int socket() const { return socket_.get(); }
    DdsInbox& inbox() { return inbox_; }

private:
    UniqueFd socket_;
    uint16_t port_;
    DdsInbox inbox_{dds_inbox_capacity};
    WakeSignal stop_;
    std::thread thread_;
};

// Binds the first free bus port and starts the thread; "bind failed" when no port was free.
Result<std::unique_ptr<DdsListener>> start_dds_listener();

}  // namespace tovimar
