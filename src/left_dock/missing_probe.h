#pragma once
// Which shortcut targets are gone. A probe stats every distinct path of both trees (links
// followed; a desktop entry also reads its file) on the worker "dock-missing-probe", one helper thread per drive holding them: a drive
// that has not answered within the timeout (a hung network share, a stopped FUSE daemon) has
// its paths marked missing, and the probe ends anyway. The UI polls the result every 60 ms.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/channel.h"
#include "left_dock/left_dock_model.h"

namespace tovimar {

using MissingSet = std::set<std::string>;

struct ProbeOptions {
    std::chrono::milliseconds drive_timeout{2000};
    // Whether the target is there; default: `shortcut_target_present`.
    std::function<bool(const std::string&)> exists;
    // The drive key a path is grouped by; default: the mount point holding it.
    std::function<std::string(const std::string&)> drive_of;
};

struct MissingProbeRun {
    std::shared_ptr<Channel<MissingSet>> results = std::make_shared<Channel<MissingSet>>();
};

inline constexpr int kProbePollMs = 60;

// The worker's body: the missing paths among `paths`, within about the timeout.
MissingSet probe_missing_targets(const std::vector<std::string>& paths, const ProbeOptions& options);

// Starts a probe of every shortcut path of both trees unless one runs; with no path, empties the
// marks without a thread.
void start_missing_target_probe(LeftDockModel& dock, ProbeOptions options = {});

// Takes the running probe's result when it has come (or its worker ended without one). True
// when the marks changed.
bool take_missing_probe_result(LeftDockModel& dock);

void apply_probe_result(LeftDockModel& dock, const std::optional<MissingSet>& result);

}  // namespace tovimar
