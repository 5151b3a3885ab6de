#include "app/dds_listener.h"

#include "platform/instance_bus.h"
#include "platform/threads.h"

namespace tovimar {

void run_dds_listener(int socket, DdsInbox& inbox, const std::atomic<bool>& running) {
    while (running.load()) {
        const std::optional<std::string> datagram =
            receive_bus_datagram(socket, std::chrono::milliseconds(200));
        // The JSON reader refuses text that is not UTF-8.
        if (!datagram) continue;
        if (std::optional<DdsEvent> event = parse_dds_message(*datagram)) {
            inbox.send(std::move(*event));
        }
    }
}

DdsListener::DdsListener(UniqueFd socket, uint16_t port) : socket_(std::move(socket)), port_(port) {
    thread_ = spawn_named_thread("tovimar-dds",
                                 [this] { run_dds_listener(socket_.get(), inbox_, running_); });
}

DdsListener::~DdsListener() {
    running_.store(false);
    if (thread_.joinable()) thread_.join();
}

Result<std::unique_ptr<DdsListener>> start_dds_listener() {
    Result<BusListenerSocket> bound = bind_bus_listener();
    if (!bound) return bound.error();
    BusListenerSocket listener = std::move(bound).value();
    return std::make_unique<DdsListener>(std::move(listener.socket), listener.port);
}

}  // namespace tovimar
