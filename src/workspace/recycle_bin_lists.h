#pragma once
// What the Recycle Bin dialog lists, and the jobs that fill and change it: the system trash read
// on "sys-trash-enum", the program's trash on its own worker, verbs and emptying on theirs.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/channel.h"
#include "ops/app_trash_listing.h"
#include "ops/system_trash.h"

namespace tovimar {

struct RecycleBinLists {
    std::vector<SystemRecycleItem> system;
    bool system_loading = false;
    std::vector<AppTrashItem> app;

    RecycleJob<std::vector<SystemRecycleItem>> system_listing;
    std::shared_ptr<Channel<std::vector<AppTrashItem>>> app_listing;
    bool app_relist_again = false;  // asked while a reading ran
    struct Verb {
        bool purge = false;
        RecycleJob<void> job;
    };
    std::vector<Verb> verbs;
    struct Emptying {
        uint64_t task_id = 0;
        RecycleJob<void> job;
    };
    std::vector<Emptying> emptyings;
    bool poll_running = false;  // the UI's 60 ms poll is on
};

}  // namespace tovimar
