/*
 * Carries out undo and redo of a finished rename, delete or move, and reports the result. A record
 * first comes off its stack through one of the take functions. queue_undo_work then runs
 * perform_undo or perform_redo as a worker job and parks the outcome in a list guarded by a mutex.
 * The UI thread collects that list with take_undo_outcomes and passes each outcome to
 * apply_undo_outcome. The worker half never touches the stacks or the notifications, which is why
 * only the list has a lock.
 */
#include "workspace/undo_redo.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "data/plural_words.h"
#include "data/translation.h"
#include "data/ui_wake.h"
#include "data/utf8.h"
#include "ops/app_trash.h"
#include "ops/op_queue.h"
#include "ops/path_record.h"
#include "platform/rename_no_replace.h"

namespace tovimar {

namespace {

void add_error(std::string& errors, const std::string& text) {
    if (!errors.empty()) errors += "; ";
    errors += text;
}

// "{path}: {reason}": the path as it is named in texts, the reason whole (the system's words). A
// taken name is said as such, with its path.
std::string failure_text(const std::string& path, const Error& error) {
    // Code 0 holds no system error to put into words, so the message stands alone. EEXIST takes
    // the same way instead of strerror's wording.
    if (error.code == 0 || error.code == EEXIST) return error.message;
    return path_to_record_text(path) + ": " + std::strerror(error.code);
}

// Counts the items of a tracked undo for its task and tells when a cancel stops it.
class ItemTicker {
public:
    ItemTicker(const UndoTracking* tracking, size_t total) : tracking_(tracking), total_(total) {}

    // False once the task was cancelled: the item is not started.
    bool next() {
        // An untracked run has no task to report to and nothing that could cancel it.
        if (tracking_ == nullptr) return true;
        // Checked before the count goes up, so a refused item is not counted.
        if (tracking_->cancel && tracking_->cancel->load()) return false;
        ++done_;
        // The last item reports even between the steps: 600 items give events at 256, 512 and 600.
        // The count is of items started, since next() runs before the item's work.
        if (done_ % kReportEvery == 0 || done_ == total_) {
            push_op_event(OpEvent{tracking_->sequence, OpProgress{done_, total_}});
        }
        return true;
    }

private:
    static constexpr uint64_t kReportEvery = 256;
    const UndoTracking* tracking_;
    uint64_t total_;
    uint64_t done_ = 0;
};

// Each pair through `step`: the pairs it did, those it failed, those a cancel left untouched.
struct PairSplit {
    PathPairs done, failed, untouched;
};
// A failed pair does not stop the run, a cancel does. With five pairs, a failure of the second and
// a cancel before the fourth, done holds 1 and 3, failed holds 2, untouched holds 4 and 5. Once
// untouched has an entry the ticker is not asked again, so the rest follow in order without a
// step.
template <typename Step>
PairSplit each_pair(const PathPairs& pairs, ItemTicker& ticker, Step step) {
    PairSplit split;
    for (const auto& pair : pairs) {
        if (!split.untouched.empty() || !ticker.next()) {
            split.untouched.push_back(pair);
        } else {
            (step(pair) ? split.done : split.failed).push_back(pair);
        }
    }
    return split;
}

// A Rename has no pairs and would make std::get throw, so callers deal with a rename first.
const PathPairs& action_pairs(const UndoAction& action) {
    if (const auto* del = std::get_if<undo_actions::Delete>(&action)) return del->pairs;
    return std::get<undo_actions::Move>(action).pairs;
}

// The same kind of record over other pairs.
UndoRecord with_pairs(const UndoRecord& record, PathPairs pairs) {
    // Anything but a Delete becomes a Move, so a Rename must not come here. The history id is
    // kept, so the part still belongs to the same history entry.
    if (std::holds_alternative<undo_actions::Delete>(record.action)) {
        return {record.history_id, undo_actions::Delete{std::move(pairs)}};
    }
    return {record.history_id, undo_actions::Move{std::move(pairs)}};
}

PathPairs joined(PathPairs a, const PathPairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The record is gone from its stack on return; the caller must see that its outcome comes back
// through apply_undo_outcome, or the step is lost.
std::optional<UndoRecord> take_for_command(bool redo, UndoStacks& stacks, Notifications& notes,
                                           NoteNow now) {
    std::optional<UndoRecord> record = redo ? stacks.take_redo() : stacks.take_undo();
    if (!record) notes.set_status_message(tr(redo ? "nothing to redo" : "nothing to undo"), now);
    return record;
}

bool notification_undo_available(const UndoStacks& stacks, uint64_t history_id) {
    // With an empty stack the left side is nullopt, which equals no id, so the answer is false.
    return stacks.newest_undo_history_id() == history_id;
}

std::optional<UndoRecord> take_for_notification_undo(uint64_t history_id, UndoStacks& stacks,
                                                     Notifications& notes, NoteNow now) {
    // Only the top record can be taken, so without this check the button of an older operation
    // would undo a newer one.
    if (!notification_undo_available(stacks, history_id)) {
        notes.set_status_message(tr("only the most recent operation can be undone"), now);
        return std::nullopt;
    }
    return stacks.take_undo();
}

size_t undo_record_items(const UndoAction& action) {
    if (std::holds_alternative<undo_actions::Rename>(action)) return 1;
    return action_pairs(action).size();
}

// A rename is all or nothing: the whole record lands in either succeeded or unfinished. A delete
// or move is split by pair, and failed pairs are kept for another try.
UndoOutcome perform_undo(UndoRecord record, const UndoTracking* tracking) {
    UndoOutcome out;
    if (const auto* rename = std::get_if<undo_actions::Rename>(&record.action)) {
        Status status = rename_no_replace(rename->to, rename->from);
        if (status) {
            out.ok = 1;
            out.succeeded = record;
        } else {
            out.errors = failure_text(rename->from, status.error());
            out.unfinished = record;
        }
        // Moved only now, because `rename` points into the record.
        out.record = std::move(record);
        return out;
    }
    const bool is_delete = std::holds_alternative<undo_actions::Delete>(record.action);
    const PathPairs& pairs = action_pairs(record.action);
    ItemTicker ticker(tracking, pairs.size());
    PairSplit split = each_pair(pairs, ticker, [&](const auto& pair) {
        const auto& [original, placed] = pair;
        // Both calls go from where the item lies now back to where it was; the Delete pair's
        // second path is in the app trash.
        Status status =
            is_delete ? move_no_overwrite(placed, original) : rename_no_replace(placed, original);
        if (!status) add_error(out.errors, failure_text(original, status.error()));
        return status.ok();
    });
    out.ok = split.done.size();
    out.cancelled = !split.untouched.empty();
    if (!split.done.empty()) out.succeeded = with_pairs(record, std::move(split.done));
    // Of five pairs with three done, one failed and one untouched, ok is 3, succeeded gets the
    // three and unfinished the other two, the failed one first.
    PathPairs again = joined(std::move(split.failed), split.untouched);
    if (!again.empty()) out.unfinished = with_pairs(record, std::move(again));
    // `pairs` refers into the record, and with_pairs reads its kind and id, so this move has to
    // come last.
    out.record = std::move(record);
    return out;
}

// Unlike an undo, a redo does not keep what failed: a failed rename sets neither succeeded nor
// unfinished, and failed pairs appear only in the error text.
UndoOutcome perform_redo(UndoRecord record, const UndoTracking* tracking) {
    UndoOutcome out;
    out.redo = true;
    if (const auto* rename = std::get_if<undo_actions::Rename>(&record.action)) {
        Status status = rename_no_replace(rename->from, rename->to);
        if (status) {
            out.ok = 1;
            out.succeeded = record;
        } else {
            out.errors = status.error().message;
        }
        out.record = std::move(record);
        return out;
    }
    const bool is_delete = std::holds_alternative<undo_actions::Delete>(record.action);
    const PathPairs& pairs = action_pairs(record.action);
    ItemTicker ticker(tracking, pairs.size());
    PathPairs again;  // a trashed item has a new trash path
    PairSplit split = each_pair(pairs, ticker, [&](const auto& pair) {
        if (is_delete) {
            Result<std::string> moved = move_to_app_trash(pair.first);
            if (!moved) add_error(out.errors, moved.error().message);
            // The pair takes the path just returned, since a later undo must fetch the item from
            // there and not from the path of the first delete.
            if (moved) again.emplace_back(pair.first, *moved);
            return moved.ok();
        }
        Status status = rename_no_replace(pair.first, pair.second);
        if (!status) add_error(out.errors, failure_text(pair.second, status.error()));
        if (status) again.push_back(pair);
        return status.ok();
    });
    out.ok = again.size();
    out.cancelled = !split.untouched.empty();
    // `again` is used and not split.done, whose Delete pairs still name the old trash paths.
    if (!again.empty()) out.succeeded = with_pairs(record, std::move(again));
    // Only pairs a cancel left unreached go back for another redo.
    if (out.cancelled) out.unfinished = with_pairs(record, std::move(split.untouched));
    out.record = std::move(record);
    return out;
}

namespace {

// Guards finished_outcomes, which the worker appends to and the UI thread empties.
std::mutex outcomes_mutex;
std::vector<UndoOutcome> finished_outcomes;

}  // namespace

Status queue_undo_work(bool redo, UndoRecord record, std::optional<UndoTracking> tracking) {
    // The job owns its record and a copy of the tracking, so `tracked` points into the job itself
    // and stays valid while it runs. It is mutable because the record is moved out, which makes
    // the job good for one run.
    return queue_file_job([redo, record = std::move(record), tracking]() mutable {
        const UndoTracking* tracked = tracking ? &*tracking : nullptr;
        UndoOutcome outcome = redo ? perform_redo(std::move(record), tracked)
                                   : perform_undo(std::move(record), tracked);
        if (tracking) outcome.tracked_sequence = tracking->sequence;
        {
            // The lock ends with this block, before the wake: the UI thread then finds the outcome
            // in place and need not wait for the mutex.
            std::lock_guard lock(outcomes_mutex);
            finished_outcomes.push_back(std::move(outcome));
        }
        wake_ui(UiWakeTopic::pump);
    });
}

std::vector<UndoOutcome> take_undo_outcomes() {
    std::lock_guard lock(outcomes_mutex);
    // The list is left empty, so each outcome is handed out once.
    return std::exchange(finished_outcomes, {});
}

namespace {

struct Reported {
    std::string status;
    std::optional<CursorTarget> cursor;
};

// Picks one status text per outcome, and a cursor target only for a rename that worked. The order
// of the checks matters: the rename branch returns before the item counts are used, and the last
// two returns are reached only without errors or a cancel.
Reported report(const UndoOutcome& out) {
    const std::string n = std::to_string(out.ok);
    const bool failed = !out.errors.empty();
    if (const auto* rename = std::get_if<undo_actions::Rename>(&out.record.action)) {
        if (failed) {
            return {tr_named(out.redo ? "redo rename failed: {e}" : "undo rename failed: {e}",
                             {{"e", out.errors}}),
                    std::nullopt};
        }
        // The name the item bears now: the new one after a redo, the old one after an undo.
        const std::string& at = out.redo ? rename->to : rename->from;
        return {
            tr_positional(out.redo ? "redid rename: {}" : "undid rename: {}", {to_valid_utf8(at)}),
            CursorTarget{at}};
    }
    const bool is_delete = std::holds_alternative<undo_actions::Delete>(out.record.action);
    // A cancelled run that also had failures goes on to the failure text, so its errors are shown.
    if (out.cancelled && !failed) {
        return {tr_named(out.redo ? "redo cancelled ({n} done)" : "undo cancelled ({n} done)",
                         {{"n", n}}),
                std::nullopt};
    }
    if (failed) {
        const char* key = is_delete ? (out.redo ? "redo delete partially failed: {err}"
                                                : "undo delete partially failed: {err}")
                                    : (out.redo ? "redo move partially failed: {err}"
                                                : "undo move partially failed: {err}");
        return {tr_named(key, {{"err", out.errors}}), std::nullopt};
    }
    if (out.redo) {
        return {is_delete
                    ? tr_count(out.ok, "redid delete of {n} item", "redid delete of {n} items")
                    : tr_count(out.ok, "redid move of {n} item", "redid move of {n} items"),
                std::nullopt};
    }
    return {is_delete ? tr_named(plural_key(out.ok, "undid delete of {restored} item",
                                            "undid delete of {restored} items"),
                                 {{"restored", n}})
                      : tr_named(plural_key(out.ok, "undid move of {ok} item",
                                            "undid move of {ok} items"),
                                 {{"ok", n}}),
            std::nullopt};
}

}  // namespace

std::optional<CursorTarget> apply_undo_outcome(const UndoOutcome& outcome, UndoStacks& stacks,
                                               Notifications& notes, bool popover_open,
                                               NoteNow now) {
    if (outcome.redo) {
        // push_undo_entry would empty the redo stack here, and the steps still waiting to be
        // redone would be lost.
        if (outcome.succeeded) stacks.push_undo_direct(*outcome.succeeded);
        if (outcome.unfinished) stacks.push_redo(*outcome.unfinished);
    } else {
        // An undo of five items with two failures puts three on the redo stack and two back on the
        // undo stack, both under the same history id.
        if (outcome.succeeded) stacks.push_redo(*outcome.succeeded);
        if (outcome.unfinished) stacks.push_undo_direct(*outcome.unfinished);
    }
    // A partial or failed run leaves the row's flag as it was; a complete undo sets it and a
    // complete redo clears it.
    if (outcome.errors.empty() && !outcome.cancelled) {
        notes.set_undo_row_flag(outcome.record.history_id, !outcome.redo);
    }
    Reported reported = report(outcome);
    notes.set_status_message(reported.status, now);
    // Describes the record as it was taken, so the item count is the full one even when only a
    // part was done.
    const std::string title =
        tr(outcome.redo ? "Redo" : "Undo") + ": " + describe_undo_record(outcome.record.action);
    notes.record_finished_op(title, outcome.errors, false, popover_open, now);
    return reported.cursor;
}

}  // namespace tovimar
