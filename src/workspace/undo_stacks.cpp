/*
 * Keeps finished operations in two vectors with the newest record at the back, and words a record
 * for display. A new operation enters through push_undo_entry, which also clears the redo stack.
 * Undo and redo move records between the two with the take functions and the plain pushes.
 */
#include "workspace/undo_stacks.h"

#include <string_view>

#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"

namespace tovimar {

std::string describe_undo_record(const UndoAction& action) {
    if (const auto* rename = std::get_if<undo_actions::Rename>(&action)) {
        const std::string from = to_valid_utf8(rename->from);
        const std::string to = to_valid_utf8(rename->to);
        return tr_named("rename {from} -> {to}", {{"from", from}, {"to", to}});
    }
    const bool is_delete = std::holds_alternative<undo_actions::Delete>(action);
    // The rename has returned above, so what is not a Delete is a Move and std::get cannot throw.
    const PathPairs& pairs = is_delete ? std::get<undo_actions::Delete>(action).pairs
                                       : std::get<undo_actions::Move>(action).pairs;
    return is_delete ? tr_count(pairs.size(), "delete {n} item", "delete {n} items")
                     : tr_count(pairs.size(), "move {n} item", "move {n} items");
}

void UndoStacks::push_undo_entry(uint64_t history_id, UndoAction action) {
    undo_.push_back(UndoRecord{history_id, std::move(action)});
    // The undone steps came before this operation, so they can no longer be redone on top of it.
    redo_.clear();
    // With 64 records held, the next one pushes out the front, which is the oldest.
    if (undo_.size() > kMaxUndo) undo_.erase(undo_.begin());
}

void UndoStacks::push_undo_direct(UndoRecord record) { undo_.push_back(std::move(record)); }

void UndoStacks::push_redo(UndoRecord record) { redo_.push_back(std::move(record)); }

namespace {
std::optional<UndoRecord> take_last(std::vector<UndoRecord>& stack) {
    if (stack.empty()) return std::nullopt;
    UndoRecord record = std::move(stack.back());
    stack.pop_back();
    return record;
}
}  // namespace

std::optional<UndoRecord> UndoStacks::take_undo() { return take_last(undo_); }
std::optional<UndoRecord> UndoStacks::take_redo() { return take_last(redo_); }

std::optional<uint64_t> UndoStacks::newest_undo_history_id() const {
    if (undo_.empty()) return std::nullopt;
    return undo_.back().history_id;
}

}  // namespace tovimar
