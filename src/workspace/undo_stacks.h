#pragma once
// The undo and redo stacks of finished file operations. A record leaves its stack when the
// command is given, so a second Ctrl+Z takes the next record while the first still runs.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tovimar {

using PathPairs = std::vector<std::pair<std::string, std::string>>;

namespace undo_actions {
struct Rename {
    std::string from, to;
};
struct Delete {
    PathPairs pairs;  // (original path, app-trash path)
};
struct Move {
    PathPairs pairs;  // (source path, target path)
};
}  // namespace undo_actions

using UndoAction = std::variant<undo_actions::Rename, undo_actions::Delete, undo_actions::Move>;

struct UndoRecord {
    uint64_t history_id = 0;  // the history entry of the operation it reverses
    UndoAction action;
};

// "rename {from} -> {to}", "delete {n} items" or "move {n} items", translated; paths in display
// form (U+FFFD for bytes that are not UTF-8).
std::string describe_undo_record(const UndoAction& action);

class UndoStacks {
public:
    static constexpr size_t kMaxUndo = 64;

    // A new operation: empties the redo stack and keeps the newest 64 records.
    void push_undo_entry(uint64_t history_id, UndoAction action);
    // What a redo gives back: neither empties the redo stack nor applies the limit.
    void push_undo_direct(UndoRecord record);
    void push_redo(UndoRecord record);

    std::optional<UndoRecord> take_undo();
    std::optional<UndoRecord> take_redo();

    // The history id of the newest undo record, which a notification's Undo may act on.
    std::optional<uint64_t> newest_undo_history_id() const;

    const std::vector<UndoRecord>& undo() const { return undo_; }
    const std::vector<UndoRecord>& redo() const { return redo_; }

private:
    std::vector<UndoRecord> undo_;
    std::vector<UndoRecord> redo_;
};

}  // namespace tovimar
