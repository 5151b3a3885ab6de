/*
 * Drops the second copy of a message that came by both carriers, then acts on what is left.
 * merge() takes both batches and remembers what it let through; handle_bus_event takes one
 * message, does the windowless part itself and returns the rest as a BusOrder, where the empty
 * order means the window has nothing to do. The outcome of a Yank order comes back through
 * report_yank.
 */
#include "workspace/bus_orders.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "data/translation.h"
#include "remote/remote_url.h"

namespace tovimar {

namespace {

// lstat doesn't follow links, so a symlink whose target is missing still counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

// Only the other carrier's messages match, so two equal datagrams both pass. If two equal drop
// files follow in time, each uses up one of them and both are dropped.
bool BusEchoFilter::take_echo(const DdsEvent& event, bool by_file) {
    auto echo = std::find_if(recent_.begin(), recent_.end(), [&](const Seen& seen) {
        return seen.by_file != by_file && seen.event == event;
    });
    if (echo == recent_.end()) return false;
    recent_.erase(echo);  // one message answers for one echo
    return true;
}

std::vector<DdsEvent> BusEchoFilter::merge(std::vector<DdsEvent> datagrams,
                                           std::vector<DdsEvent> dropped, MonoTime now) {
    while (!recent_.empty() && now - recent_.front().at >= kWindow) recent_.pop_front();
    std::vector<DdsEvent> out;
    // Datagrams are recorded first, so a drop file in the same call already finds its twin.
    for (auto* carrier : {&datagrams, &dropped}) {
        const bool by_file = carrier == &dropped;
        for (DdsEvent& e : *carrier) {
            if (take_echo(e, by_file)) continue;
            // The copy must be stored before `e` is moved into the output. Appending with the
            // current time keeps the oldest at the front, where expiry looks.
            recent_.push_back({e, now, by_file});
            out.push_back(std::move(e));
        }
    }
    return out;
}

BusOrder handle_bus_event(const DdsEvent& event, PumpModels models, NoteNow now) {
    const std::string& kind = event.kind;
    if (kind == "refresh") {
        if (event.path.empty()) return bus_orders::Refresh{};
        return bus_orders::Navigate{event.path};
    }
    // The status hides a password in a remote path, while the order carries the path unchanged.
    // With an empty path the window is still raised, without a status.
    if (kind == "cd" || kind == "reveal") {
        if (!event.path.empty()) {
            models.notes.set_status_message(tr_positional("DDS: navigated to {}",
                                                          {without_remote_password(event.path)}),
                                            now);
        }
        return bus_orders::Raise{event.path};
    }
    if (kind == "quit") return bus_orders::Quit{};
    const std::string& path = event.path;
    if (kind == "yank") {
        if (exists(path)) return bus_orders::Yank{path};
        models.notes.set_status_message(tr_positional("DDS yank path missing: {}", {path}), now);
        return {};
    }
    if (kind == "trash") {
        if (!exists(path)) {
            models.notes.set_status_message(tr_positional("DDS trash path missing: {}", {path}),
                                            now);
            return {};
        }
        // Only a failure to queue is reported here; nothing is returned for the window either way.
        Result<uint64_t> queued =
            queue_tracked_file_op(file_ops::TrashMany{{path}}, FileOpKind::Recycle, "DDS recycle",
                                  "Delete", 1, models, now);
        if (!queued) models.notes.set_status_message(queued.error().message, now);
        return {};
    }
    models.notes.set_status_message("DDS event " + kind + ": " + event.path, now);
    return {};
}

void report_yank(const std::string& path, const Status& copied, Notifications& notes, NoteNow now) {
    notes.set_status_message(
        copied ? tr_positional("DDS: copied {}", {path})
               : tr_named("DDS yank failed: {e}", {{"e", copied.error().message}}),
        now);
}

}  // namespace tovimar
