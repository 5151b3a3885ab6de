#pragma once
// What the disk says about a drag, read on worker threads so that a drag over a hung network
// mount never stalls the window: the dragged items' folder flags and their one filesystem, and
// the filesystem of each folder row the drag hovers. Each read sends its news into the drag's
// channel and wakes the pump, which hands it to the drag.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/channel.h"

namespace tovimar {

struct DragDiskNews {
    std::optional<std::string> folder;  // a folder row's; none: the dragged items'
    std::optional<uint64_t> filesystem;  // none when unreadable or, for items, several
    std::vector<bool> item_is_dir;       // the items', in order (links followed)
};

using DragDiskChannel = Channel<DragDiskNews>;

void read_drag_items_disk(std::shared_ptr<DragDiskChannel> channel, std::vector<std::string> paths);
void read_drop_folder_disk(std::shared_ptr<DragDiskChannel> channel, std::string folder);

}  // namespace tovimar
