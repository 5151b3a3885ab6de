/*
 * Gives each trash operation as a plain blocking call and as a job that runs that call on a
 * detached thread. The calls look the trash folders up afresh, so nothing is kept between them.
 * Worker and caller share only the job's channel: the caller polls it with take_recycle_job, and
 * dropping it neither stops the work nor waits for it.
 */
#include "ops/system_trash.h"

#include <cerrno>
#include <functional>
#include <thread>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/op_texts.h"
#include "platform/threads.h"

namespace tovimar {
namespace {

// Runs `work` on a new thread (named when `name` is not empty); its result is the job's one
// message. A thread that cannot start closes the job empty.
template <typename T>
RecycleJob<T> start_job(std::string name, std::function<Result<T>()> work) {
    auto channel = std::make_shared<Channel<Result<T>>>();
    // Sends before closing: a poll that met the closed channel first would report the job as
    // interrupted.
    auto body = [channel, work = std::move(work)] {
        channel->send(work());
        channel->close();
    };
    try {
        if (name.empty()) {
            std::thread(std::move(body)).detach();
        } else {
            spawn_named_thread(std::move(name), std::move(body)).detach();
        }
    } catch (const std::system_error&) {
        // The body took a copy of the pointer, so the channel is still here after a failed start;
        // closing it lets the next poll end the job.
        channel->close();
    }
    return channel;
}

}  // namespace

SystemRecycleListing list_system_recycle_bin() { return list_xdg_trash(xdg_trash_folders()); }

Status recycle_bin_item_verb(const std::string& bin_path, std::string_view verb) {
    const std::vector<XdgTrashFolder> folders = xdg_trash_folders();
    // Any verb but "delete" restores the item.
    Status done = verb == "delete" ? xdg_trash_delete(bin_path, folders)
                                   : xdg_trash_undelete(bin_path, folders);
    if (done) return done;
    // The cases reword the message but keep the code, so callers can still tell the failures
    // apart.
    const Error& error = done.error();
    switch (error.code) {
        case kNotInTrash:
            return Error{tr_named("item not found in recycle bin (verb {verb})", {{"verb", verb}}),
                         error.code};
        case kRestoreLeavesDrive:
            return Error{tr_positional("restore leaves the drive of its trash: {}", {to_valid_utf8(error.message)}),
                         error.code};
        case EEXIST:
            return Error{target_exists_text(error.message), error.code};
        default:
            return Error{to_valid_utf8(error.message), error.code};
    }
}

Status empty_system_recycle_bin() { return empty_xdg_trash(xdg_trash_folders()); }

RecycleJob<std::vector<SystemRecycleItem>> start_system_recycle_listing() {
    return start_job<std::vector<SystemRecycleItem>>("sys-trash-enum", list_system_recycle_bin);
}

RecycleJob<void> start_recycle_bin_verb_job(std::string bin_path, bool purge) {
    return start_job<void>({}, [bin_path = std::move(bin_path), purge] {
        return recycle_bin_item_verb(bin_path, purge ? "delete" : "undelete");
    });
}

RecycleJob<void> start_empty_recycle_bin_job() {
    return start_job<void>({}, empty_system_recycle_bin);
}

}  // namespace tovimar
