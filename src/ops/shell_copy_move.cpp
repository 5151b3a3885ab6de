/*
 * Sends a list of paths through one writability probe and then, one after another, through
 * place_item, gathering failures as text and successes as pairs. A move is handed over whole,
 * while a copy goes by way of a temp name beside the target. The background form runs the same
 * loop on a detached thread and answers through a channel the caller polls.
 */
#include "ops/shell_copy_move.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "data/translation.h"
#include "ops/archive_jobs.h"
#include "ops/partial_copies.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/remove_tree.h"
#include "platform/rename_no_replace.h"
#include "platform/threads.h"

namespace tovimar {

Status probe_writable(const std::string& folder) {
    // The process id and this counter together keep the probes of parallel processes and threads
    // apart.
    static std::atomic<unsigned> counter{0};
    const std::string probe = PathRules::join(
        folder, ".tovimar-write-probe-" + std::to_string(::getpid()) + "-" +
                    std::to_string(counter++));
    // O_EXCL makes an existing name an error, so the unlink below removes only a file this call
    // created.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Error{tr_positional("Destination folder is not writable (admin rights may be "
                                   "required): {}. Copy/move into a user directory instead.",
                                   {folder}),
                     errno};
    }
    ::unlink(probe.c_str());
    ::close(fd);
    return {};
}

std::string paste_item_name(const std::string& path) {
    std::string name = PathRules::last_component(path);
    return name.empty() ? std::string("file") : name;
}

CopyResult place_item(const std::string& source, const std::string& target, bool move,
                      const CopyControl& control) {
    // Tested on the target's parent: copying /a to /a/b/a finds /a/b inside /a and is refused,
    // since the copy would otherwise walk into its own output.
    if (const std::optional<std::string> folder = PathRules::parent(target);
        folder && PathRules::is_within(*folder, source)) {
        return Error{"cannot paste a folder into itself", EINVAL};
    }
    if (const std::optional<std::string> folder = PathRules::parent(target))
        note_copy_destination(*folder);
    if (move) return move_path_no_replace(source, target, control);
    // Spares a long copy when the name is already taken. It can still be taken during the copy, so
    // rename_no_replace below has the last word.
    if (path_exists_no_follow(target)) return Error{"target already exists: " + target, EEXIST};
    const std::string temp = sibling_temp_path(target);
    CopyResult copied = copy_path_no_replace(source, temp, control);
    if (!copied.ok()) return copied;
    // When the rename fails the temp copy is removed, and the caller gets the rename's error, not
    // that of the removal.
    if (Status placed = rename_no_replace(temp, target); !placed) {
        (void)remove_path_no_follow(temp);
        return placed.error();
    }
    return {};
}

CopyResult shell_file_operation(const ShellCopyRequest& request, const CopyControl& control,
                                PlacedItems* placed_items) {
    if (request.paths.empty()) return Error{"no path"};
    std::string receiving = request.destination;
    // The explicit target may lie elsewhere: with destination /a and target /b/x, the probe has to
    // test /b.
    if (request.explicit_target) {
        receiving = PathRules::parent(*request.explicit_target).value_or(request.destination);
    }
    if (Status writable = probe_writable(receiving); !writable) return writable.error();
    std::vector<std::string> failures;
    for (const std::string& path : request.paths) {
        if (control.cancel && control.cancel->load()) return CopyCancelled{};
        const std::string target =
            request.explicit_target && request.paths.size() == 1
                ? *request.explicit_target
                : PathRules::join(request.destination, paste_item_name(path));
        const CopyResult placed = place_item(path, target, request.move, control);
        // A cancel ends the batch at once, while a failure only adds a text; items already placed
        // stay.
        if (placed.cancelled()) return placed;
        if (placed.failed()) {
            failures.push_back(path + ": " + placed.error().message);
        } else if (placed_items) {
            placed_items->emplace_back(path, target);
        }
    }
    // An error here can still mean partial success; placed_items tells which items arrived.
    if (!failures.empty()) return Error{join_failures(failures)};
    return {};
}

std::shared_ptr<Channel<ShellCopyOutcome>> spawn_shell_copy_move(ShellCopyRequest request) {
    auto channel = std::make_shared<Channel<ShellCopyOutcome>>();
    const std::string name = request.move ? "shell-move" : "shell-copy";
    spawn_named_thread(name, [channel, request = std::move(request)] {
        ShellCopyOutcome outcome;
        outcome.result = shell_file_operation(request, {}, &outcome.placed);
        channel->send(std::move(outcome));
        channel->close();
    }).detach();
    return channel;
}

std::optional<ShellCopyOutcome> poll_shell_copy_move(Channel<ShellCopyOutcome>& channel) {
    std::variant<ShellCopyOutcome, ChannelState> got = channel.try_recv();
    // The outcome is moved out, so polling must stop at the first answer: after it the channel is
    // merely closed.
    if (auto* outcome = std::get_if<ShellCopyOutcome>(&got)) return std::move(*outcome);
    if (std::get<ChannelState>(got) == ChannelState::Closed) {
        return ShellCopyOutcome{Error{"interrupted"}, {}};
    }
    return std::nullopt;
}

}  // namespace tovimar
