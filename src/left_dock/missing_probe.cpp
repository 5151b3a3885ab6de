/*
 * Finds which shortcut targets are gone without letting a stuck drive hold things up beyond a
 * timeout. start_missing_target_probe collects the paths and hands them to a worker, which sends
 * the missing ones through a channel. take_missing_probe_result polls that channel and passes what
 * it gets to apply_probe_result, which ends the run and replaces the marks. probe_running stays
 * set from start to apply, so a start in between does nothing.
 */
#include "left_dock/missing_probe.h"


#include <condition_variable>
#include <map>
#include <mutex>
#include <variant>

#include "data/app_log.h"
#include "data/ui_wake.h"
#include "left_dock/shortcut_launch.h"
#include "platform/fs.h"
#include "platform/mounts.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

// The mounts are read once, and the returned function then works on text alone, without touching a
// drive.
std::function<std::string(const std::string&)> drive_of_mounts() {
    MountSources sources;
    if (auto text = read_whole_file("/proc/self/mountinfo")) sources.mountinfo_text = std::move(*text);
    // Grouping needs only the mount points: a stat of each could hang on the very drive probed.
    sources.is_folder = [](const std::string&) { return true; };
    std::vector<DriveMount> drives = list_drive_mounts(sources);
    return [drives = std::move(drives)](const std::string& path) {
        // The longest mount point wins. With "/", "/mnt" and "/mnt/usb", the path "/mnt/usb/a"
        // goes to "/mnt/usb", but "/mnt/usb2" goes to "/mnt" because a slash must follow the
        // prefix. Paths under no mount share the empty key.
        std::string best;
        for (const DriveMount& drive : drives) {
            const std::string& m = drive.mount_point;
            const bool holds = m == "/" || path == m ||
                               (path.size() > m.size() && path.starts_with(m) && path[m.size()] == '/');
            if (holds && m.size() >= best.size()) best = m;
        }
        return best;
    };
}

struct DriveAnswers {
    std::mutex mutex;
    std::condition_variable done;
    std::map<std::string, MissingSet> missing;  // by drive, once that drive has answered
};

}  // namespace

MissingSet probe_missing_targets(const std::vector<std::string>& paths, const ProbeOptions& options) {
    const auto exists = options.exists ? options.exists : shortcut_target_present;
    const auto drive_of = options.drive_of ? options.drive_of : drive_of_mounts();
    std::map<std::string, std::vector<std::string>> by_drive;
    // Going through a set drops duplicates, so each path is checked once.
    for (const std::string& path : MissingSet(paths.begin(), paths.end())) {
        by_drive[drive_of(path)].push_back(path);
    }
    // Shared with the helpers, because one on a hung drive may finish long after this function has
    // returned.
    auto answers = std::make_shared<DriveAnswers>();
    for (const auto& [drive, drive_paths] : by_drive) {
        spawn_named_thread("dock-probe-drive", [answers, drive, drive_paths, exists] {
            MissingSet missing;
            for (const std::string& path : drive_paths) {
                if (!exists(path)) missing.insert(path);
            }
            // Locked only after the slow checks, so one drive never waits for another.
            std::lock_guard lock(answers->mutex);
            answers->missing[drive] = std::move(missing);
            answers->done.notify_all();
        }).detach();
    }
    std::unique_lock lock(answers->mutex);
    // One deadline covers all drives: with the default 2000 ms, three hung drives still cost about
    // 2 s, not 6.
    answers->done.wait_for(lock, options.drive_timeout,
                           [&] { return answers->missing.size() == by_drive.size(); });
    MissingSet out;
    for (const auto& [drive, drive_paths] : by_drive) {
        auto answered = answers->missing.find(drive);
        // A drive without an answer has all its paths marked, even those its helper had already
        // found present.
        if (answered == answers->missing.end()) {
            out.insert(drive_paths.begin(), drive_paths.end());
        } else {
            out.insert(answered->second.begin(), answered->second.end());
        }
    }
    return out;
}

void start_missing_target_probe(LeftDockModel& dock, ProbeOptions options) {
    if (dock.probe_running) return;
    std::set<std::string> collected;
    collect_shortcut_paths(dock.places_tree, collected);
    collect_shortcut_paths(dock.apps_tree, collected);
    if (collected.empty()) {
        if (!dock.missing_paths.empty()) {
            dock.missing_paths.clear();
            notify(dock);
        }
        return;
    }
    dock.probe_running = true;
    dock.probe = std::make_shared<MissingProbeRun>();
    std::vector<std::string> paths(collected.begin(), collected.end());
    spawn_named_thread("dock-missing-probe",
                       [results = dock.probe->results, paths = std::move(paths),
                        options = std::move(options)] {
                           results->send(probe_missing_targets(paths, options));
                           results->close();
                           wake_ui(UiWakeTopic::dock);
                       })
        .detach();
}

bool take_missing_probe_result(LeftDockModel& dock) {
    if (!dock.probe_running || !dock.probe) return false;
    std::variant<MissingSet, ChannelState> got = dock.probe->results->try_recv();
    if (std::holds_alternative<ChannelState>(got)) {
        // Empty means the worker is still busy. Any other state means that it ended without a
        // result, so the run is closed and the old marks stay.
        if (std::get<ChannelState>(got) == ChannelState::Empty) return false;
        const uint64_t before = dock.revision;
        apply_probe_result(dock, std::nullopt);
        return dock.revision != before;
    }
    const uint64_t before = dock.revision;
    apply_probe_result(dock, std::get<MissingSet>(got));
    return dock.revision != before;
}

void apply_probe_result(LeftDockModel& dock, const std::optional<MissingSet>& result) {
    dock.probe_running = false;
    dock.probe.reset();
    // An unchanged set leaves the revision alone, which is how take_missing_probe_result tells
    // whether the marks changed.
    if (!result || *result == dock.missing_paths) return;
    dock.missing_paths = *result;
    log_line("dock", "missing targets: " + std::to_string(dock.missing_paths.size()));
    notify(dock);
}

}  // namespace tovimar
