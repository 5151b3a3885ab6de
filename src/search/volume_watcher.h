#pragma once
// Keeps one indexed volume current: the volume's change source hands over batches of created,
// deleted and renamed entries, applied under one write lock per batch.

#include <atomic>
#include <cstddef>

#include "platform/change_source.h"
#include "search/volume_index.h"

namespace tovimar {

// Applies one file-system event to volume `volume`: folders are found by name from the root,
// a renamed entry keeps its slot, new record numbers come from the entry's inode (file-table
// volumes, past the further names) or are handed out at the end
// of the list (walked volumes); a delete finds its record by (folder, exact name).
void apply_fs_event(IndexState& state, size_t volume, const FsEvent& event);

// Applies the batches of an open change source until `stop` is set or the source fails.
void follow_volume_changes(SharedIndex& index, size_t volume, ChangeSource& source,
                           const std::atomic<bool>& stop);

// Body of the watcher thread of volume `volume`; returns when `stop` is set or the volume's
// changes cannot be followed (logged).
void watch_volume_changes(SharedIndex& index, size_t volume, const std::atomic<bool>& stop);

}  // namespace tovimar
