/*
 * Runs a thread that turns datagrams from the bus socket into events for the UI side. Starting
 * binds the socket and creates the stop signal before any thread exists, so a failure of either
 * needs no thread cleanup. The thread then blocks on both descriptors, queues what parses and
 * wakes the UI, until the destructor raises the signal.
 */
#include "app/dds_listener.h"

#include <poll.h>

#include <cerrno>

#include "data/ui_wake.h"
#include "platform/instance_bus.h"
#include "platform/threads.h"

namespace tovimar {

void run_dds_listener(int socket, DdsInbox& inbox, const WakeSignal& stop) {
    pollfd fds[2] = {{socket, POLLIN, 0}, {stop.fd(), POLLIN, 0}};
    while (true) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Stop is looked at before the socket, so a steady flow of datagrams cannot delay the
        // shutdown.
        if (fds[1].revents & POLLIN) return;
        const std::optional<std::string> datagram =
            receive_bus_datagram(socket, std::chrono::milliseconds(0));
        // The JSON reader refuses text that is not UTF-8.
        if (!datagram) continue;
        if (std::optional<DdsEvent> event = parse_dds_message(*datagram)) {
            // Queued before the wake-up, so the pump finds the event when it runs.
            inbox.send(std::move(*event));
            wake_ui(UiWakeTopic::pump);
        }
    }
}

DdsListener::DdsListener(UniqueFd socket, uint16_t port, WakeSignal stop)
    : socket_(std::move(socket)), port_(port), stop_(std::move(stop)) {
    thread_ = spawn_named_thread("tovimar-dds",
                                 [this] { run_dds_listener(socket_.get(), inbox_, stop_); });
}

DdsListener::~DdsListener() {
    // Raised before the join: the thread sleeps without a timeout, and a quiet bus would otherwise
    // leave the join waiting forever. The socket and inbox are destroyed only after this body,
    // when the thread no longer uses them.
    stop_.raise();
    if (thread_.joinable()) thread_.join();
}

Result<std::unique_ptr<DdsListener>> start_dds_listener() {
    Result<BusListenerSocket> bound = bind_bus_listener();
    if (!bound) return bound.error();
    Result<WakeSignal> stop = WakeSignal::create();
    if (!stop) return stop.error();
    BusListenerSocket listener = std::move(bound).value();
    return std::make_unique<DdsListener>(std::move(listener.socket), listener.port,
                                         std::move(stop).value());
}

}  // namespace tovimar
