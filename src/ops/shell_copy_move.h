#pragma once
// Copying or moving items into a folder, as drops and the paste job do it: the receiving folder
// is proved writable first, every item lands whole or not at all (a copy is made under a temp
// name and renamed into place), nothing is ever replaced, and a cancel is a typed result.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/channel.h"
#include "platform/copy_engine.h"

namespace tovimar {

struct ShellCopyRequest {
    std::vector<std::string> paths;
    std::string destination;                     // the folder the items go into
    bool move = false;
    std::optional<std::string> explicit_target;  // one item: exactly this path
};

// Creates and removes a file of a unique name in `folder`; the translated "Destination folder is
// not writable…" text naming the folder when that cannot be done.
Status probe_writable(const std::string& folder);

// The name an item gets in a folder: its last component, "file" when it has none.
std::string paste_item_name(const std::string& path);

// Copies or moves one item to `target` (which must be free): a copy is whole before it takes the
// name; a folder is never put into itself or below itself ("cannot paste a folder into itself").
CopyResult place_item(const std::string& source, const std::string& target, bool move,
                      const CopyControl& control);

// Items placed, as (source, target) in order.
using PlacedItems = std::vector<std::pair<std::string, std::string>>;

// The probe, then each path into the destination (or to the explicit target). Failed items do
// not stop the others; their "{path}: {error}" texts are joined by "; ". "no path" for an empty
// list. Each item that took its place is added to `placed` when given.
CopyResult shell_file_operation(const ShellCopyRequest& request, const CopyControl& control = {},
                                PlacedItems* placed = nullptr);

struct ShellCopyOutcome {
    CopyResult result;
    PlacedItems placed;
};

// Runs `shell_file_operation` on a thread "shell-copy" or "shell-move"; the channel carries its
// one outcome and is closed after it.
std::shared_ptr<Channel<ShellCopyOutcome>> spawn_shell_copy_move(ShellCopyRequest request);

// The outcome once the job has answered; a channel closed without one is the failure
// "interrupted". None while it works.
std::optional<ShellCopyOutcome> poll_shell_copy_move(Channel<ShellCopyOutcome>& channel);

}  // namespace tovimar
