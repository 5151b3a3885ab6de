/*
 * Drives file operations in two ways: queued, where a worker thread runs them and their events are
 * picked out by sequence number, and directly through run_file_op, where the test supplies the
 * cancel flag and the progress callback. A queued test reads events until the Finished one, whose
 * FileOpOutcome holds the result text and the cancelled flag, and then looks at the files. The
 * last test feeds an OpEventQueue of its own, with no worker, to pin how many events it keeps.
 */
#include "ops/op_queue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "ops/data_folder_fixture.h"
#include "ops/op_event_queue.h"
#include "ops/run_file_op.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;

// Events of the operation `sequence`, up to and with its Finished event.
std::vector<OpEvent> events_until_finished(uint64_t sequence) {
    // Polls with no time limit, so an operation that never finishes hangs the test. Events of
    // other operations met on the way are dropped, so a test that follows two operations at once
    // needs a loop of its own.
    std::vector<OpEvent> mine;
    for (;;) {
        for (OpEvent& event : take_op_events()) {
            if (event.sequence != sequence) continue;
            const bool finished = std::holds_alternative<FileOpOutcome>(event.body);
            mine.push_back(std::move(event));
            if (finished) return mine;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Finished events fall out, as get_if gives null for them.
std::vector<std::pair<uint64_t, uint64_t>> progress_of(const std::vector<OpEvent>& events) {
    std::vector<std::pair<uint64_t, uint64_t>> out;
    for (const OpEvent& event : events) {
        if (const auto* p = std::get_if<OpProgress>(&event.body))
            out.emplace_back(p->done, p->total);
    }
    return out;
}

// Relies on Finished being the last event, as events_until_finished ensures; std::get throws
// otherwise. The reference points into the vector, which must outlive it.
const FileOpOutcome& outcome_of(const std::vector<OpEvent>& events) {
    return std::get<FileOpOutcome>(events.back().body);
}

class OpQueue : public testing::DataFolderTest {};

TEST_F(OpQueue, ListsReportEveryItemAndProgressAfterEach) {
    const std::string a = dir.write("a.txt", "a");
    const std::string c = dir.write("c.txt", "c");
    const std::string missing = dir / "b.txt";
    const auto queued = queue_file_op(file_ops::TrashMany{{a, missing, c}});
    ASSERT_TRUE(queued) << queued.error().message;
    const auto events = events_until_finished(queued->sequence);

    using Steps = std::vector<std::pair<uint64_t, uint64_t>>;
    // A failed item counts as done too: the missing path in the middle still moves progress from 1
    // to 2.
    EXPECT_EQ(progress_of(events), (Steps{{1, 3}, {2, 3}, {3, 3}}));
    const FileOpOutcome& outcome = outcome_of(events);
    ASSERT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.cancelled);
    const std::string text = *outcome.result;
    // The text has no newline after its last line, so two newlines mean three lines.
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(text.rfind(a + "\x1f" + data_trash_dir() + "/", 0), 0u) << text;
    // A failed item's line starts with ! and gives the reason after the separator, where a trashed
    // item has its new place.
    EXPECT_NE(text.find("\n!" + missing + "\x1fpath does not exist\n" + c + "\x1f"),
              std::string::npos)
        << text;
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(c));
}

TEST_F(OpQueue, CancelBeforeStartTouchesNothing) {
    const std::string a = dir.write("a.txt", "a");
    std::promise<void> release;
    // Keeps the worker busy until release is set, so the operation queued next cannot start before
    // its cancel flag is up.
    ASSERT_TRUE(queue_file_job([gate = release.get_future().share()] { gate.wait(); }));
    const auto queued = queue_file_op(file_ops::TrashMany{{a}});
    ASSERT_TRUE(queued);
    *queued->cancel = true;
    release.set_value();

    const auto events = events_until_finished(queued->sequence);
    EXPECT_TRUE(progress_of(events).empty());
    const FileOpOutcome& outcome = outcome_of(events);
    EXPECT_TRUE(outcome.cancelled);
    ASSERT_TRUE(outcome.result);
    // A cancel is no error: the result is present, and empty because no item was handled.
    EXPECT_EQ(*outcome.result, "");
    EXPECT_EQ(read_text(a), "a");
}

TEST_F(OpQueue, CancelDuringAnItemStopsBeforeTheNext) {
    std::vector<std::string> paths;
    for (int i = 1; i <= 5; ++i) paths.push_back(dir.write(std::to_string(i) + ".txt", "x"));
    std::atomic<bool> cancel{false};
    const FileOpOutcome outcome =
        run_file_op(file_ops::TrashMany{paths}, cancel, [&](uint64_t done, uint64_t) {
            if (done == 2) cancel = true;  // as if the user cancelled while item 2 ran
        });
    EXPECT_TRUE(outcome.cancelled);
    ASSERT_TRUE(outcome.result);
    // Items 1 and 2 give two lines with one newline between them.
    EXPECT_EQ(std::count(outcome.result->begin(), outcome.result->end(), '\n'), 1);
    EXPECT_FALSE(fs::exists(paths[0]));
    EXPECT_FALSE(fs::exists(paths[1]));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(fs::exists(paths[i])) << paths[i];
}

TEST_F(OpQueue, DeleteManyWritesOnlyFailures) {
    const std::string a = dir.write("a/inside.txt", "a");
    const std::string b = dir.write("b.txt", "b");
    std::atomic<bool> never{false};
    uint64_t calls = 0;
    const auto count = [&](uint64_t, uint64_t) { ++calls; };
    const FileOpOutcome all_ok = run_file_op(file_ops::DeleteMany{{dir / "a", b}}, never, count);
    ASSERT_TRUE(all_ok.result);
    // Deleted items add no line, so full success is an empty text.
    EXPECT_EQ(*all_ok.result, "");
    EXPECT_EQ(calls, 2u);
    EXPECT_FALSE(fs::exists(dir / "a"));

    // The call above already deleted b, so now it is a missing path.
    const FileOpOutcome one_bad = run_file_op(file_ops::DeleteMany{{b}}, never, count);
    ASSERT_TRUE(one_bad.result);
    EXPECT_EQ(one_bad.result->rfind("!" + b + "\x1f", 0), 0u) << *one_bad.result;

    calls = 0;
    const FileOpOutcome empty = run_file_op(file_ops::TrashMany{{}}, never, count);
    EXPECT_EQ(*empty.result, "");
    EXPECT_EQ(calls, 0u) << "an empty list reports no progress";
}

TEST_F(OpQueue, OperationsRunOneAfterAnother) {
    std::vector<std::string> first, second;
    for (int i = 0; i < 20; ++i) {
        first.push_back(dir.write("first/" + std::to_string(i), "1"));
        second.push_back(dir.write("second/" + std::to_string(i), "2"));
    }
    const auto one = queue_file_op(file_ops::TrashMany{first});
    const auto two = queue_file_op(file_ops::TrashMany{second});
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->sequence, one->sequence + 1);

    std::vector<uint64_t> order;  // the sequence of every event, as they arrived
    int finished = 0;
    while (finished < 2) {
        for (const OpEvent& event : take_op_events()) {
            if (event.sequence != one->sequence && event.sequence != two->sequence) continue;
            order.push_back(event.sequence);
            finished += std::holds_alternative<FileOpOutcome>(event.body);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Each operation gives 20 progress events and one Finished: 2 * 21 = 42.
    ASSERT_EQ(order.size(), 42u);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()))
        << "every event of the first, its Finished included, comes before the second's";
}

TEST_F(OpQueue, WorkerThreadCarriesItsName) {
    std::promise<void> ran;
    ASSERT_TRUE(queue_file_job([&] { ran.set_value(); }));
    ran.get_future().wait();  // the worker names itself before it takes any work
    bool found = false;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        // The kernel keeps at most 15 characters of a thread name, which this one fills exactly,
        // and comm adds a newline.
        if (read_text(task.path() / "comm") == "pim-op-dispatch\n") found = true;
    }
    EXPECT_TRUE(found);
}

TEST(OpEventQueue, FloodsDropTheOldestProgressButNeverAFinished) {
    OpEventQueue queue;
    queue.push(OpEvent{7, FileOpOutcome{std::string("earlier op"), false}});
    // 302 events go in and 257 stay, so 45 go. The first Finished is the oldest event in the
    // queue, yet the loss falls on progress 1 to 45, which leaves 46 to 300 between the two
    // Finished.
    for (uint64_t i = 1; i <= 300; ++i) queue.push(OpEvent{8, OpProgress{i, 300}});
    queue.push(OpEvent{8, FileOpOutcome{std::string("done"), false}});

    const std::vector<OpEvent> events = queue.take_all();
    ASSERT_EQ(events.size(), 257u);
    EXPECT_EQ(std::get<FileOpOutcome>(events.front().body).result.value(), "earlier op");
    EXPECT_EQ(std::get<FileOpOutcome>(events.back().body).result.value(), "done");
    EXPECT_EQ(std::get<OpProgress>(events[1].body).done, 46u) << "the 45 oldest progress went";
    EXPECT_EQ(std::get<OpProgress>(events[255].body).done, 300u);
    EXPECT_TRUE(queue.take_all().empty());

    for (uint64_t i = 1; i <= 300; ++i) queue.push(OpEvent{9, OpProgress{i, 300}});
    EXPECT_EQ(queue.take_all().size(), 257u) << "300 progress events leave 257";
}

}  // namespace
}  // namespace tovimar
