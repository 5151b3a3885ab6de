/*
 * Each read runs on its own detached thread with a closure that owns its paths and a share of the
 * channel, so nothing the caller frees can reach it. It sends one piece of news, and the pump is
 * woken only if the channel took it.
 */
#include "pane/drag_disk.h"

#include <functional>
#include <utility>

#include "data/ui_wake.h"
#include "platform/filesystem_id.h"
#include "platform/fs.h"
#include "platform/threads.h"

namespace tovimar {

namespace {

void read_on_worker(const char* name, std::shared_ptr<DragDiskChannel> channel,
                    std::function<DragDiskNews()> read) {
    spawn_named_thread(name, [channel = std::move(channel), read = std::move(read)] {
        // A drag that ended meanwhile dropped its channel: the news goes nowhere.
        if (channel->send(read())) wake_ui(UiWakeTopic::pump);
    }).detach();
}

}  // namespace

void read_drag_items_disk(std::shared_ptr<DragDiskChannel> channel, std::vector<std::string> paths) {
    read_on_worker("drag-items", std::move(channel), [paths = std::move(paths)] {
        DragDiskNews news;
        news.filesystem = common_filesystem(paths);
        // Flag i belongs to path i, so no path may be skipped.
        for (const std::string& path : paths) news.item_is_dir.push_back(is_folder_on_disk(path));
        return news;
    });
}

void read_drop_folder_disk(std::shared_ptr<DragDiskChannel> channel, std::string folder) {
    read_on_worker("drop-folder", std::move(channel), [folder = std::move(folder)] {
        // The folder goes back with its answer, which tells it from the items' news.
        return DragDiskNews{folder, filesystem_id(folder, true), {}};
    });
}

}  // namespace tovimar
