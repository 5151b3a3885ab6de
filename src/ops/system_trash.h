#pragma once
// The desktop's trash as the Recycle Bin: its listing, the verbs on one item and emptying, each
// run on a worker thread of its own whose one result the UI takes by polling.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/channel.h"
#include "platform/result.h"
#include "platform/xdg_trash.h"

namespace tovimar {

inline constexpr int kRecycleBinPollMs = 60;

using SystemRecycleListing = Result<std::vector<SystemRecycleItem>>;

// Every item of every trash folder of ours.
SystemRecycleListing list_system_recycle_bin();

// "undelete" or "delete" on the item at `bin_path`. Texts: "item not found in recycle bin (verb
// {verb})", "target already exists: {}", else the system's message.
Status recycle_bin_item_verb(const std::string& bin_path, std::string_view verb);

Status empty_system_recycle_bin();

template <typename T>
using RecycleJob = std::shared_ptr<Channel<Result<T>>>;

// Thread "sys-trash-enum".
RecycleJob<std::vector<SystemRecycleItem>> start_system_recycle_listing();
// "delete" when `purge`, else "undelete".
RecycleJob<void> start_recycle_bin_verb_job(std::string bin_path, bool purge);
RecycleJob<void> start_empty_recycle_bin_job();

// The job's result once it ended (the job is dropped then): a worker that ended without one
// gives the error `interrupted`. None while it runs.
template <typename T>
std::optional<Result<T>> take_recycle_job(RecycleJob<T>& job, std::string_view interrupted) {
    if (!job) return std::nullopt;
    std::variant<Result<T>, ChannelState> got = job->try_recv();
    if (auto* result = std::get_if<Result<T>>(&got)) {
        job.reset();
        return std::move(*result);
    }
    if (std::get<ChannelState>(got) == ChannelState::Empty) return std::nullopt;
    job.reset();
    return Result<T>(Error{std::string(interrupted)});
}

}  // namespace tovimar
