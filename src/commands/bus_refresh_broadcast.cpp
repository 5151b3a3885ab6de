/*
 * Tells other instances to reload a location by one of two routes, chosen by whether this instance
 * has a bus listener. The socket route sends a datagram, and the other writes a file into the drop
 * folder; both end with a status message, also on failure.
 */
#include "commands/bus_refresh_broadcast.h"

#include <unistd.h>

#include "app/dds_drop.h"
#include "app/dds_message.h"
#include "commands/navigation_commands.h"
#include "data/clock.h"
#include "data/translation.h"
#include "platform/instance_bus.h"
#include "platform/paths.h"

namespace tovimar {

void broadcast_refresh(WorkspaceState& state, const std::string& location) {
    if (state.dds_listener) {
        const Result<std::string> datagram = format_dds_datagram({"refresh", location});
        // A message that cannot be formatted ends the command; the drop file is not tried in its
        // place.
        if (!datagram) {
            show_command_status(state, datagram.error().message);
            return;
        }
        send_bus_datagram_to_others(state.dds_listener->socket(), *datagram,
                                    state.dds_listener->port());
        show_command_status(state, tr_positional("DDS: refresh broadcast (port {})",
                                                 {std::to_string(state.dds_listener->port())}));
        return;
    }
    const std::string folder = ensure_dds_drop_dir();
    // The process id and the time in milliseconds keep the files of different instances and
    // moments apart.
    const std::string kind = "refresh-" + std::to_string(::getpid()) + "-" +
                             std::to_string(unix_millis_now());
    // This path is used only in the status message.
    const std::string file = PathRules::join(folder, kind + ".ping");
    if (const Status written = write_dds_drop_file(folder, kind, location); !written) {
        show_command_status(state, written.error().message);
        return;
    }
    show_command_status(state, tr_positional("DDS UDP unavailable; wrote {}", {file}));
}

}  // namespace tovimar
