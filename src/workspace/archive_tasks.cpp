/*
 * Runs extraction and packing on job threads and reports them as activity tasks. A begin function
 * registers the task and starts a thread that shares a cancel flag, a progress object and a result
 * channel with it. The caller keeps the returned struct and calls the matching poll function until
 * it returns true; each poll copies the progress into the task's row and then looks for the
 * answer. After true the struct must not be polled again, since a closed channel would end the
 * task a second time.
 */
#include "workspace/archive_tasks.h"

#include <algorithm>

#include "commands/command_context.h"
#include "data/plural_words.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "pane/pane_navigation.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The job's answer: none while it works, a failure text list (empty: success) once it ended.
template <typename T>
std::optional<std::optional<T>> take_answer(Channel<T>& channel) {
    // The two optionals keep three cases apart. Outer empty: still working. Outer set with an
    // empty inner: the channel closed without an answer. Both set: the answer itself. So
    // `std::optional<T>()` and `std::nullopt` are not interchangeable here.
    std::variant<T, ChannelState> got = channel.try_recv();
    if (T* answer = std::get_if<T>(&got)) return std::optional<T>(std::move(*answer));
    if (std::get<ChannelState>(got) == ChannelState::Closed) return std::optional<T>();
    return std::nullopt;
}

// An empty `failure` means success. The refresh follows failures too, as a job may have written
// part of its output, and it goes to the pane that is active now, which need not be the one the
// task was started from.
void end_task(WorkspaceState& state, uint64_t id, const std::string& failure, NoteNow now) {
    const TaskNotify notify{state.activity_open, state.current_settings.toast_on_done};
    if (failure.empty()) {
        state.activity.finish_task(id, state.notes, notify, now);
    } else {
        state.activity.fail_task(id, failure, state.notes, notify, now);
    }
    if (PanePtr pane = active_pane_entity(state)) refresh_pane(*pane);
}

}  // namespace

std::optional<ExtractTask> begin_extract_task(WorkspaceState& state,
                                              std::vector<ArchiveExtraction> extractions,
                                              NoteNow now) {
    if (extractions.empty()) {
        state.notes.set_status_message(tr("no archive to extract"), now);
        return std::nullopt;
    }
    // Counted before the list is moved into the thread. It is the task's first total, in archives,
    // until show_task_progress replaces it with bytes.
    const size_t count = extractions.size();
    const uint64_t id = state.activity.begin_task(
        "Extract",
        tr_positional(plural_key(count, "extract {} archive", "extract {} archives"),
                      {std::to_string(count)}),
        count);
    auto progress = std::make_shared<ExtractJobProgress>();
    // find(id) can be dereferenced because the task was registered just above. Sharing its cancel
    // flag is what lets the row's Cancel reach the thread.
    auto result = start_extract_thread(std::move(extractions), {extractor_program()},
                                       state.activity.find(id)->cancel, progress);
    return ExtractTask{id, std::move(result), std::move(progress)};
}

std::optional<CompressTask> begin_compress_task(WorkspaceState& state,
                                                std::vector<std::string> items,
                                                std::string archive, NoteNow now) {
    if (items.empty()) {
        state.notes.set_status_message(tr("no file selected"), now);
        return std::nullopt;
    }
    // The title shows only the file name, or the whole path when the last component is empty. It
    // must be taken before `archive` is moved into the job.
    std::string name = PathRules::last_component(archive);
    if (name.empty()) name = archive;
    const uint64_t id =
        state.activity.begin_task("Compress", tr_positional("compress to {}", {name}), items.size());
    auto progress = std::make_shared<CompressProgress>();
    auto result = start_compress_thread(std::move(items), std::move(archive),
                                        state.activity.find(id)->cancel, progress);
    return CompressTask{id, std::move(result), std::move(progress)};
}

namespace {

// The row in bytes once the job has measured its work.
void show_task_progress(WorkspaceState& state, uint64_t id, uint64_t total, uint64_t done,
                        uint64_t entries) {
    BackgroundTask* row = state.activity.find(id);
    // Until the job has measured its work the total is 0, and the row keeps the item count it was
    // registered with. The row may also be gone already.
    if (!row || total == 0) return;
    row->total = total;
    // Capped so that the row can't pass its total: 1050 bytes done of 1000 is stored as 1000.
    row->done = std::min(done, total);
    state.activity.set_task_row_detail(
        id, tr_positional("{} of {}", {format_size(row->done), format_size(total)}) + " \u00b7 " +
                tr_named("{n} entries", {{"n", std::to_string(entries)}}));
}

}  // namespace

bool poll_extract_task(WorkspaceState& state, const ExtractTask& task, NoteNow now) {
    // Progress is copied before the answer is taken, so the last figures reach the row before the
    // task ends.
    if (const ExtractJobProgress* progress = task.progress.get()) {
        show_task_progress(state, task.id, progress->total_bytes, progress->read_bytes,
                           progress->entries);
    }
    std::optional<std::optional<std::vector<std::string>>> answer = take_answer(*task.result);
    if (!answer) return false;
    end_task(state, task.id, *answer ? join_failures(**answer) : "extract thread interrupted", now);
    return true;
}

bool poll_compress_task(WorkspaceState& state, const CompressTask& task, NoteNow now) {
    if (const CompressProgress* progress = task.progress.get()) {
        show_task_progress(state, task.id, progress->total_bytes, progress->done_bytes,
                           progress->entries);
    }
    std::optional<std::optional<Status>> answer = take_answer(*task.result);
    if (!answer) return false;
    std::string failure = "compress thread interrupted";
    // `*answer` asks whether the job replied at all, `**answer` whether its Status is a success.
    // Without a reply the "interrupted" text above stands.
    if (*answer) failure = **answer ? std::string() : (*answer)->error().message;
    end_task(state, task.id, failure, now);
    return true;
}

}  // namespace tovimar
