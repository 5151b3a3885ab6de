/*
 * Follows the file-system changes of one indexed volume and writes them into the shared index. The
 * watcher copies the mount point under a shared lock, opens the change source with no lock held,
 * then loops over batches and applies each under one exclusive lock. Events name their folders by
 * path, which is resolved against the index as it stands, so they have to be applied in order: a
 * file in a new folder finds its parent only once the folder has a record.
 */
#include "search/volume_watcher.h"

#include <mutex>

#include "data/app_log.h"

namespace tovimar {
namespace {

// Goes down from the root one path part at a time: "a/b" looks up "a" in the root, then "b" in
// that record. An empty path gives the root itself, and a part that is not found ends the search
// with nothing.
std::optional<uint32_t> find_folder(IndexedVolume& volume, std::string_view path) {
    uint32_t current = kRootRecord;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        auto child = volume.find_child(current, part);
        if (!child) return std::nullopt;
        current = *child;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current;
}

// Gives `record` the name `name` in `parent`; an entry it replaced there is deleted.
void place(IndexState& state, size_t v, uint32_t record, uint32_t parent, const FsEvent& event) {
    IndexedVolume& volume = state.volumes[v];
    auto replaced = volume.find_child(parent, event.name);
    // Another record holding this name, as when a rename overwrites a file, is deleted first, or
    // the folder would list the name twice. When the record found is the same one, as with a
    // repeated create, the delete is skipped.
    if (replaced && *replaced != record) {
        apply_usn_change(state, v, {event.name, *replaced, parent, false, true});
    }
    apply_usn_change(state, v, {event.name, record, parent, event.is_dir, false});
}

}  // namespace

void apply_fs_event(IndexState& state, size_t v, const FsEvent& event) {
    if (v >= state.volumes.size()) return;
    IndexedVolume& volume = state.volumes[v];
    if (event.kind == FsEvent::Kind::Lost) {
        log_line("app", "index changes lost on " + volume.mount_point());
        return;
    }
    auto parent = find_folder(volume, event.folder);
    // Without an indexed parent there is no record to attach the entry to, so the event is
    // dropped.
    if (!parent || event.name.empty()) return;
    if (event.kind == FsEvent::Kind::Deleted) {
        if (auto record = volume.find_child(*parent, event.name)) {
            apply_usn_change(state, v, {event.name, *record, *parent, event.is_dir, true});
        }
        return;
    }
    std::optional<uint32_t> record;
    // The old name is looked up before anything is changed, so the entry keeps its record number.
    // Children refer to their folder by that number and stay attached when a folder is renamed. If
    // the old name is unknown, the event goes on like a create.
    if (event.kind == FsEvent::Kind::Renamed) {
        if (auto old_parent = find_folder(volume, event.old_folder)) {
            record = volume.find_child(*old_parent, event.old_name);
        }
    }
    if (volume.from_file_table()) {
        // A renamed name keeps its slot (a further name of a record has one of its own).
        if (!record) {
            const uint64_t slot = volume.slot_of_record(event.inode);
            // The bound is tested on the 64-bit slot, before the cast to 32 bits could cut it down
            // to some other record's number.
            if (event.inode == 0 || slot > kMaxChangedRecord) return;
            record = static_cast<uint32_t>(slot);
        }
    } else if (!record) {
        // A name already known in the folder reuses its record. Otherwise the entry takes the
        // number just past the end: with 40 records, numbered 0 to 39, it becomes 40.
        record = volume.find_child(*parent, event.name);
        if (!record) record = static_cast<uint32_t>(volume.record_count());
    }
    place(state, v, *record, *parent, event);
}

void watch_volume_changes(SharedIndex& index, size_t v, const std::atomic<bool>& stop) {
    std::string mount_point;
    {
        // The lock covers only the copy of the mount point, so opening the source does not hold up
        // other users of the index.
        std::shared_lock lock(index.lock);
        if (!index.state || v >= index.state->volumes.size()) return;
        mount_point = index.state->volumes[v].mount_point();
    }
    auto source =
        open_change_source(mount_point, [](const std::string& text) { log_line("app", text); });
    if (!source) {
        log_line("app", "index changes of " + mount_point +
                            " cannot be followed: " + source.error().message);
        return;
    }
    follow_volume_changes(index, v, **source, stop);
}

void follow_volume_changes(SharedIndex& index, size_t v, ChangeSource& source,
                           const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) {
        auto batch = source.next_batch(250);
        if (!batch) {
            log_line("app", "index changes stopped: " + batch.error().message);
            return;
        }
        // An empty batch leads back to the loop test, which lets a stop be noticed on a quiet
        // volume without taking the write lock.
        if (batch->empty()) continue;
        std::unique_lock lock(index.lock);
        // The lock is released between batches, so the state is tested anew each time;
        // apply_fs_event does the same for the range of v.
        if (!index.state) continue;
        for (const FsEvent& event : *batch) apply_fs_event(*index.state, v, event);
    }
}

}  // namespace tovimar
