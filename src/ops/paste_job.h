#pragma once
// The paste worker: what each incoming item becomes under the chosen answer to name clashes,
// and the thread "shell-paste" that sizes, plans and places the items and sends one outcome.
// Nothing already in the destination is removed before its replacement is whole.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/channel.h"
#include "ops/op_queue.h"
#include "platform/copy_engine.h"

namespace tovimar {

enum class PasteConflictChoice : uint8_t { Skip = 0, Replace = 1, KeepBoth = 2, ReplaceIfNewer = 3 };

// How an item takes its place: at a free target; swapped for the existing target once the new
// copy is whole; or beside the existing target under a free " - Copy" name.
enum class PastePlacing : uint8_t { free, replace, beside };

// One unit of work: the source's own metadata size (1 when unreadable).
struct PastePair {
    std::string source;
    std::string target;
    uint64_t size = 1;
    PastePlacing placing = PastePlacing::free;
    bool operator==(const PastePair&) const = default;
};

struct PastePlan {
    std::vector<PastePair> pairs;
    uint64_t skipped = 0;
};

// The worker's one message: failed items as "{source}: {error}" joined by "; ".
struct PasteOutcome {
    std::string error;
    uint64_t done = 0;
    uint64_t skipped = 0;
    uint64_t bytes_done = 0;
    uint64_t pairs = 0;  // the items the paste tried
    bool cancelled = false;
    // A move's placed items as (source, where it now is), in order, for its undo.
    std::vector<std::pair<std::string, std::string>> moved;
};

// Bytes of the files below the sources and the entries seen (each source counts too); the walk
// stops descending once the count passes `cap`; links are not followed.
struct PasteSize {
    uint64_t bytes = 0;
    uint64_t entries = 0;
};
PasteSize sum_folder_size_capped(const std::vector<std::string>& sources, uint64_t cap = 10000);

// More than 4 MiB or more than 40 entries: the paste shows as a task that can be cancelled.
bool paste_needs_task(const PasteSize& size);

// The names of the sources whose target in `destination` exists, in source order.
std::vector<std::string> paste_conflicts(const std::vector<std::string>& sources,
                                         const std::string& destination);

// What each source becomes. An item pasted into its own folder is copied under a " - Copy" name
// (a move of it is skipped), whatever the answer but Skip.
PastePlan plan_paste_pairs(const std::vector<std::string>& sources, const std::string& destination,
                           bool move, PasteConflictChoice choice);

// Places the pairs in order; a failed item does not stop the others, a cancel stops at once.
PasteOutcome run_paste_pairs(const PastePlan& plan, bool move, const CopyControl& control);

struct PasteRequest {
    std::vector<std::string> sources;
    std::string destination;
    bool move = false;
    PasteConflictChoice choice = PasteConflictChoice::KeepBoth;
};

// The worker's messages: the size first, then bytes written, then the outcome.
struct PasteSized {
    PasteSize size;
};
struct PasteProgress {
    uint64_t bytes = 0;
};
using PasteMessage = std::variant<PasteSized, PasteProgress, PasteOutcome>;

// Starts the thread "shell-paste"; `cancel` is read before every item and chunk.
std::shared_ptr<Channel<PasteMessage>> spawn_paste_worker(PasteRequest request, CancelFlag cancel);

}  // namespace tovimar
