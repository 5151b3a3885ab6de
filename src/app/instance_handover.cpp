/*
 * Notes whether this process holds the instance lock and the bus, drops both, and later takes back
 * only what was noted.
 */
#include "app/instance_handover.h"

#include "app/dds_listener.h"
#include "platform/single_instance.h"

namespace tovimar {

InstanceHandover release_instance(WorkspaceState& state) {
    // Read before the two releases below, which would leave nothing to note.
    InstanceHandover handover{.held_lock = single_instance_held(),
                              .had_bus = state.dds_listener != nullptr};
    release_single_instance();
    state.dds_listener.reset();
    return handover;
}

void take_instance_back(WorkspaceState& state, const InstanceHandover& handover) {
    if (handover.held_lock) (void)reclaim_single_instance();
    // A listener that is already there is kept.
    if (handover.had_bus && !state.dds_listener) {
        if (Result<std::unique_ptr<DdsListener>> bus = start_dds_listener()) {
            state.dds_listener = std::move(bus).value();
        }
    }
}

}  // namespace tovimar
