#include "workspace/undo_redo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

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
    if (error.code == 0 || error.code == EEXIST) return error.message;
    return path_to_record_text(path) + ": " + std::strerror(error.code);
}

// Renames every pair's `from` to its `to`; the pairs that moved.
PathPairs rename_pairs(const PathPairs& pairs, bool backwards, std::string& errors) {
    PathPairs moved;
    for (const auto& [source, target] : pairs) {
        const std::string& from = backwards ? target : source;
        const std::string& to = backwards ? source : target;
        Status status = rename_no_replace(from, to);
        if (status) {
            moved.emplace_back(source, target);
        } else {
            add_error(errors, failure_text(to, status.error()));
        }
    }
    return moved;
}

}  // namespace

std::optional<UndoRecord> take_for_command(bool redo, UndoStacks& stacks, Notifications& notes,
                                           NoteNow now) {
    std::optional<UndoRecord> record = redo ? stacks.take_redo() : stacks.take_undo();
    if (!record) notes.set_status_message(tr(redo ? "nothing to redo" : "nothing to undo"), now);
    return record;
}

bool notification_undo_available(const UndoStacks& stacks, uint64_t history_id) {
    return stacks.newest_undo_history_id() == history_id;
}

std::optional<UndoRecord> take_for_notification_undo(uint64_t history_id, UndoStacks& stacks,
                                                     Notifications& notes, NoteNow now) {
    if (!notification_undo_available(stacks, history_id)) {
        notes.set_status_message(tr("only the most recent operation can be undone"), now);
        return std::nullopt;
    }
    return stacks.take_undo();
}

UndoOutcome perform_undo(UndoRecord record) {
    UndoOutcome out;
    const uint64_t id = record.history_id;
    auto split = [&](PathPairs done, PathPairs failed, auto make) {
        out.ok = done.size();
        if (!done.empty()) out.succeeded = UndoRecord{id, make(std::move(done))};
        if (!failed.empty()) out.unfinished = UndoRecord{id, make(std::move(failed))};
    };
    if (const auto* del = std::get_if<undo_actions::Delete>(&record.action)) {
        PathPairs done, failed;
        for (const auto& pair : del->pairs) {
            const auto& [original, trashed] = pair;
            Status status = move_no_overwrite(trashed, original);
            if (status) {
                done.push_back(pair);
            } else {
                failed.push_back(pair);
                add_error(out.errors, failure_text(original, status.error()));
            }
        }
        split(std::move(done), std::move(failed),
              [](PathPairs p) { return undo_actions::Delete{std::move(p)}; });
    } else if (const auto* rename = std::get_if<undo_actions::Rename>(&record.action)) {
        Status status = rename_no_replace(rename->to, rename->from);
        if (status) {
            out.ok = 1;
            out.succeeded = record;
        } else {
            out.errors = failure_text(rename->from, status.error());
            out.unfinished = record;
        }
    } else {
        const auto& move = std::get<undo_actions::Move>(record.action);
        PathPairs done = rename_pairs(move.pairs, true, out.errors);
        PathPairs failed;
        for (const auto& pair : move.pairs) {
            if (std::find(done.begin(), done.end(), pair) == done.end()) failed.push_back(pair);
        }
        split(std::move(done), std::move(failed),
              [](PathPairs p) { return undo_actions::Move{std::move(p)}; });
    }
    out.record = std::move(record);
    return out;
}

UndoOutcome perform_redo(UndoRecord record) {
    UndoOutcome out;
    out.redo = true;
    if (const auto* del = std::get_if<undo_actions::Delete>(&record.action)) {
        PathPairs again;
        for (const auto& pair : del->pairs) {
            Result<std::string> moved = move_to_app_trash(pair.first);
            if (moved) {
                again.emplace_back(pair.first, *moved);
            } else {
                add_error(out.errors, moved.error().message);
            }
        }
        out.ok = again.size();
        if (!again.empty()) {
            out.succeeded = UndoRecord{record.history_id, undo_actions::Delete{std::move(again)}};
        }
    } else if (const auto* rename = std::get_if<undo_actions::Rename>(&record.action)) {
        Status status = rename_no_replace(rename->from, rename->to);
        if (status) {
            out.ok = 1;
            out.succeeded = record;
        } else {
            out.errors = status.error().message;
        }
    } else {
        const auto& move = std::get<undo_actions::Move>(record.action);
        PathPairs again = rename_pairs(move.pairs, false, out.errors);
        out.ok = again.size();
        if (!again.empty()) {
            out.succeeded = UndoRecord{record.history_id, undo_actions::Move{std::move(again)}};
        }
    }
    out.record = std::move(record);
    return out;
}

namespace {

std::mutex outcomes_mutex;
std::vector<UndoOutcome> finished_outcomes;

}  // namespace

Status queue_undo_work(bool redo, UndoRecord record) {
    return queue_file_job([redo, record = std::move(record)]() mutable {
        UndoOutcome outcome =
            redo ? perform_redo(std::move(record)) : perform_undo(std::move(record));
        {
            std::lock_guard lock(outcomes_mutex);
            finished_outcomes.push_back(std::move(outcome));
        }
        wake_ui(UiWakeTopic::pump);
    });
}

std::vector<UndoOutcome> take_undo_outcomes() {
    std::lock_guard lock(outcomes_mutex);
    return std::exchange(finished_outcomes, {});
}

namespace {

struct Reported {
    std::string status;
    std::optional<CursorTarget> cursor;
};

Reported report(const UndoOutcome& out) {
    const std::string n = std::to_string(out.ok);
    const bool failed = !out.errors.empty();
    if (const auto* rename = std::get_if<undo_actions::Rename>(&out.record.action)) {
        if (failed) {
            return {tr_named(out.redo ? "redo rename failed: {e}" : "undo rename failed: {e}",
                             {{"e", out.errors}}),
                    std::nullopt};
        }
        const std::string& at = out.redo ? rename->to : rename->from;
        return {
            tr_positional(out.redo ? "redid rename: {}" : "undid rename: {}", {to_valid_utf8(at)}),
            CursorTarget{at}};
    }
    const bool is_delete = std::holds_alternative<undo_actions::Delete>(out.record.action);
    if (failed) {
        const char* key = is_delete ? (out.redo ? "redo delete partially failed: {err}"
                                                : "undo delete partially failed: {err}")
                                    : (out.redo ? "redo move partially failed: {err}"
                                                : "undo move partially failed: {err}");
        return {tr_named(key, {{"err", out.errors}}), std::nullopt};
    }
    if (out.redo) {
        return {tr_named(is_delete ? "redid delete of {n} items" : "redid move of {n} items",
                         {{"n", n}}),
                std::nullopt};
    }
    return {is_delete ? tr_named("undid delete of {restored} items", {{"restored", n}})
                      : tr_named("undid move of {ok} items", {{"ok", n}}),
            std::nullopt};
}

}  // namespace

std::optional<CursorTarget> apply_undo_outcome(const UndoOutcome& outcome, UndoStacks& stacks,
                                               Notifications& notes, bool popover_open,
                                               NoteNow now) {
    if (outcome.redo) {
        if (outcome.succeeded) stacks.push_undo_direct(*outcome.succeeded);
    } else {
        if (outcome.succeeded) stacks.push_redo(*outcome.succeeded);
        if (outcome.unfinished) stacks.push_undo_direct(*outcome.unfinished);
    }
    if (outcome.errors.empty()) notes.set_undo_row_flag(outcome.record.history_id, !outcome.redo);
    Reported reported = report(outcome);
    notes.set_status_message(reported.status, now);
    const std::string title =
        tr(outcome.redo ? "Redo" : "Undo") + ": " + describe_undo_record(outcome.record.action);
    notes.record_finished_op(title, outcome.errors, false, popover_open, now);
    return reported.cursor;
}

}  // namespace tovimar
