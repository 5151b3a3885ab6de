#include "workspace/op_pump.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "ops/op_queue.h"
#include "ops/path_record.h"

namespace tovimar {

namespace {

constexpr size_t kDetailLimit = 120;

struct ResultLines {
    std::vector<std::string> done;
    std::vector<std::string> failures;
    PathPairs pairs;
};

size_t code_point_count(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

// "{path}: {reason}" from a failed line's "{path}\x1f{reason}", the path as its record text (the
// name itself for ordinary names) and shortened in the middle so the reason always shows whole.
std::string failure_text(std::string_view failed) {
    const size_t mark = failed.find('\x1f');
    if (mark == std::string_view::npos) return std::string(failed);
    const std::string_view path = failed.substr(0, mark);
    const std::string_view reason = failed.substr(mark + 1);
    const size_t used = code_point_count(reason) + 2;
    const size_t room = kDetailLimit > used + 8 ? kDetailLimit - used : 8;
    return ellipsize_middle(path, room) + ": " + std::string(reason);
}

ResultLines read_lines(const FileOpOutcome& outcome) {
    ResultLines lines;
    if (!outcome.result) {
        lines.failures.push_back(outcome.result.error().message);
        return lines;
    }
    std::string_view rest = *outcome.result;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (line.empty()) continue;
        const size_t mark = line.find('\x1f');
        if (line.front() == '!') {
            lines.failures.push_back(failure_text(line.substr(1)));
            continue;
        }
        if (mark == std::string_view::npos) {
            lines.done.emplace_back(line);
            continue;
        }
        const std::optional<std::string> from = path_from_record_text(line.substr(0, mark));
        const std::optional<std::string> to = path_from_record_text(line.substr(mark + 1));
        if (!from || !to) continue;
        lines.done.push_back(to_valid_utf8(*to));
        lines.pairs.emplace_back(*from, *to);
    }
    return lines;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    return out;
}

// The texts of an undoable kind: cancelled, partly failed, and finished (one, other).
struct UndoableTexts {
    std::string_view cancelled;
    std::string_view failed;
    std::string_view one;
    std::string_view other;
};

std::string undoable_status(const UndoableTexts& texts, const ResultLines& lines, bool cancelled) {
    const std::string n = std::to_string(lines.pairs.size());
    if (cancelled) return tr_named(texts.cancelled, {{"n", n}});
    if (!lines.failures.empty()) {
        return tr_named(texts.failed, {{"n", n}, {"err", join(lines.failures)}});
    }
    return tr_count(lines.pairs.size(), texts.one, texts.other);
}

struct KindResult {
    std::optional<std::string> status;
    bool history = true;
    bool undoable = false;
};

// The table of kinds: the status, whether a history entry is written, whether it is undoable.
KindResult by_kind(std::optional<FileOpKind> kind, const ResultLines& lines, bool cancelled,
                   bool has_title, PumpEffects& effects) {
    const std::string n = std::to_string(lines.pairs.size());
    const std::string failure = join(lines.failures);
    const bool failed = !lines.failures.empty();
    KindResult r;
    if (!kind) {
        r.history = has_title;
        if (failed) r.status = tr_positional("operation failed: {}", {failure});
        return r;
    }
    effects.refresh_active_pane = true;
    switch (*kind) {
        case FileOpKind::Recycle:
            r.undoable = !lines.pairs.empty();
            r.status = undoable_status(
                {"recycle move cancelled ({n} done)", "recycle partially failed ({n} ok): {err}",
                 "moved {n} item to recycle bin (Ctrl+Z to undo)",
                 "moved {n} items to recycle bin (Ctrl+Z to undo)"},
                lines, cancelled);
            break;
        case FileOpKind::BulkRename:
            r.undoable = !lines.pairs.empty();
            r.status = undoable_status(
                {"bulk rename cancelled ({n} done)", "bulk rename partially failed ({n} ok): {err}",
                 "bulk rename finished {n} item (Ctrl+Z to undo)",
                 "bulk rename finished {n} items (Ctrl+Z to undo)"},
                lines, cancelled);
            break;
        case FileOpKind::Purge:
            effects.relist_trash = true;
            r.status = cancelled ? tr("purge cancelled")
                       : failed  ? tr_positional("delete partially failed: {}", {failure})
                                 : tr("purged");
            break;
        case FileOpKind::Restore:
            effects.relist_trash = true;
            if (failed) {
                r.status = tr_positional("restore failed: {}", {failure});
            } else {
                // The place the item went back to: a done line's target.
                const std::string back = !lines.pairs.empty() ? lines.pairs.front().second
                                         : lines.done.empty() ? std::string()
                                                              : lines.done.front();
                r.status = tr_positional("restored {}", {back});
            }
            break;
    }
    return r;
}

void handle_finished(uint64_t sequence, const FileOpOutcome& outcome, PumpModels m,
                     TaskNotify notify, NoteNow now, PumpEffects& effects) {
    std::optional<FileOpKind> kind;
    if (auto it = m.tracked.kinds.find(sequence); it != m.tracked.kinds.end()) {
        kind = it->second;
        m.tracked.kinds.erase(it);
    }
    std::optional<uint64_t> task_id;
    if (auto it = m.tracked.tasks.find(sequence); it != m.tracked.tasks.end()) {
        task_id = it->second;
        m.tracked.tasks.erase(it);
    }
    BackgroundTask* task = task_id ? m.tasks.find(*task_id) : nullptr;
    const std::string title = task != nullptr ? task->title : std::string();

    const ResultLines lines = read_lines(outcome);
    const std::string detail =
        outcome.cancelled ? tr("cancelled") : first_code_points(join(lines.failures), kDetailLimit);

    const KindResult r = by_kind(kind, lines, outcome.cancelled, !title.empty(), effects);
    if (r.history) {
        const uint64_t history_id =
            m.notes.record_finished_op(title, detail, r.undoable, notify.popover_open, now);
        if (r.undoable && kind == FileOpKind::Recycle) {
            m.stacks.push_undo_entry(history_id, undo_actions::Delete{lines.pairs});
        } else if (r.undoable) {
            m.stacks.push_undo_entry(history_id, undo_actions::Move{lines.pairs});
        }
    }
    if (r.status) m.notes.set_status_message(*r.status, now);

    if (task == nullptr) return;
    if (outcome.cancelled) {
        task->state = TaskState::Cancelled;
        task->status = tr("cancelled");
        task->detail = detail;
    } else if (lines.failures.empty() || !lines.done.empty()) {
        m.tasks.finish_task(*task_id, m.notes, notify, now);
    } else {
        m.tasks.fail_task(*task_id, tr("failed"), m.notes, notify, now);
    }
}

}  // namespace

std::string first_code_points(std::string_view text, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && count++ == limit) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

Result<uint64_t> queue_tracked_file_op(FileOp op, std::optional<FileOpKind> kind,
                                       std::string_view title, std::string_view kind_word,
                                       uint64_t total, PumpModels models, NoteNow now) {
    const uint64_t task_id = models.tasks.begin_task(kind_word, title, total);
    Result<QueuedFileOp> queued = queue_file_op(std::move(op));
    if (!queued) {
        models.tasks.fail_task(task_id, queued.error().message, models.notes, {}, now);
        return queued.error();
    }
    if (BackgroundTask* task = models.tasks.find(task_id)) task->cancel = queued->cancel;
    if (kind) models.tracked.kinds[queued->sequence] = *kind;
    models.tracked.tasks[queued->sequence] = task_id;
    return task_id;
}

PumpEffects handle_op_events(const std::vector<OpEvent>& events, PumpModels models,
                             TaskNotify notify, NoteNow now) {
    PumpEffects effects;
    for (const OpEvent& event : events) {
        if (const auto* progress = std::get_if<OpProgress>(&event.body)) {
            auto it = models.tracked.tasks.find(event.sequence);
            BackgroundTask* task =
                it == models.tracked.tasks.end() ? nullptr : models.tasks.find(it->second);
            if (task == nullptr) continue;
            task->done = std::min(progress->done, task->total);
            task->detail = std::to_string(progress->done) + "/" + std::to_string(progress->total);
            task->status = tr("queue running");
        } else {
            handle_finished(event.sequence, std::get<FileOpOutcome>(event.body), models, notify,
                            now, effects);
        }
    }
    return effects;
}

}  // namespace tovimar
