#pragma once
// What the running instance does with instance-bus messages: the part that needs no window is
// done here (status, queued recycle); the rest comes back as an order for the window.

#include <chrono>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "app/dds_message.h"
#include "workspace/op_pump.h"

namespace tovimar {

namespace bus_orders {
struct Refresh {};  // the active pane is refreshed
struct Navigate {
    std::string path;
};
struct Raise {  // brought to the front, and to `path` when it is not empty
    std::string path;
};
struct Yank {  // the path goes on the clipboard as a one-file list to copy
    std::string path;
};
struct Quit {};
}  // namespace bus_orders

using BusOrder = std::variant<std::monostate, bus_orders::Refresh, bus_orders::Navigate,
                              bus_orders::Raise, bus_orders::Yank, bus_orders::Quit>;

// `--emit` sends a datagram and writes a drop file, so one message can arrive twice: a message
// equal to one that came by the other carrier in the last 2 s is the same message. Either may
// come first (the listener may still be checking the datagram's sender when the pump runs).
class BusEchoFilter {
public:
    static constexpr std::chrono::seconds kWindow{2};

    // The datagrams first, then the drop files, without the echoes.
    std::vector<DdsEvent> merge(std::vector<DdsEvent> datagrams, std::vector<DdsEvent> dropped,
                                MonoTime now);

private:
    struct Seen {
        DdsEvent event;
        MonoTime at;
        bool by_file = false;
    };
    // True when `event` answers a message of the other carrier, which it then uses up.
    bool take_echo(const DdsEvent& event, bool by_file);

    std::deque<Seen> recent_;
};

// Acts on one message; "trash" queues a recycle of the path.
BusOrder handle_bus_event(const DdsEvent& event, PumpModels models, NoteNow now);

// The status after a yank: "DDS: copied {}" or "DDS yank failed: {e}".
void report_yank(const std::string& path, const Status& copied, Notifications& notes, NoteNow now);

}  // namespace tovimar
