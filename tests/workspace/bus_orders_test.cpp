/*
 * Feeds bus events to the handler and checks the order it returns, the status it leaves and the
 * task it queues, then checks the filter that merges two carriers of one message. The table test
 * stays in memory apart from path lookups, while the trash test lets the real worker recycle a
 * real file and waits for its outcome.
 */
#include "workspace/bus_orders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "ops/data_folder_fixture.h"
#include "ops/op_queue.h"

namespace tovimar {
namespace {

// Only the monotonic part follows ms; the wall clock part is the same for all calls.
NoteNow at(int ms) { return NoteNow{MonoTime{} + std::chrono::milliseconds(ms), 1'700'000'000}; }

class BusOrders : public testing::DataFolderTest {
protected:
    // The bundle refers to the fixture's members, so the tests read the results from them after
    // the call.
    PumpModels models() { return PumpModels{tasks, notes, stacks, tracked}; }

    ActivityList tasks;
    Notifications notes;
    UndoStacks stacks;
    TrackedOps tracked;
};

TEST_F(BusOrders, StatusAndOrders) {
    const std::string file = dir.write("f.txt", "x");
    struct Case {
        DdsEvent event;
        size_t order;  // the variant's index
        std::string status;
    };
    // A password in a remote address must not reach the status line, though the user name and port
    // stay. Paths are taken literally: the existing file with a space added counts as missing.
    const Case cases[] = {
        {{"ping", "/some/where"}, 0, "DDS event ping: /some/where"},
        {{"refresh", ""}, 1, ""},
        {{"refresh", "/tmp"}, 2, ""},
        {{"cd", "/tmp"}, 3, "DDS: navigated to /tmp"},
        {{"cd", "sftp://bob:s3cret@h:2222/srv"}, 3, "DDS: navigated to sftp://bob@h:2222/srv"},
        {{"yank", file}, 4, ""},
        {{"yank", file + " "}, 0, "DDS yank path missing: " + file + " "},
        {{"yank", dir / "none"}, 0, "DDS yank path missing: " + (dir / "none")},
        {{"trash", dir / "none"}, 0, "DDS trash path missing: " + (dir / "none")},
        {{"quit", ""}, 5, ""},
    };
    for (const Case& c : cases) {
        // Cases that expect an empty status would otherwise see the text of the case before.
        Notifications fresh;
        notes = fresh;
        const BusOrder order = handle_bus_event(c.event, models(), at(0));
        EXPECT_EQ(order.index(), c.order) << c.event.kind;
        EXPECT_EQ(notes.status_message(), c.status) << c.event.kind;
    }
    EXPECT_TRUE(tracked.tasks.empty());
}

TEST_F(BusOrders, TrashQueuesARecycleTaskForExactlyThatName) {
    const std::string file = dir.write("report ", "x");
    // If the trailing space were trimmed from the event, this file would be recycled instead.
    const std::string twin = dir.write("report", "kept");
    handle_bus_event({"trash", file}, models(), at(0));
    ASSERT_EQ(tasks.tasks().size(), 1u);
    EXPECT_EQ(tasks.tasks()[0].title, "DDS recycle");
    EXPECT_EQ(tasks.tasks()[0].kind_label, "Delete");
    ASSERT_EQ(tracked.kinds.size(), 1u);
    EXPECT_EQ(tracked.kinds.begin()->second, FileOpKind::Recycle);
    // The recycle runs on the real worker; its events are taken here so none is left over.
    for (bool finished = false; !finished;) {
        // Taking the events empties the queue, so the outcome is seen once; |= keeps it when more
        // events follow in the batch.
        for (const OpEvent& e : take_op_events()) {
            finished |= std::holds_alternative<FileOpOutcome>(e.body);
        }
        if (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(twin));
}

TEST(BusEchoFilterTest, DropFileEchoesAreHandledOnce) {
    const DdsEvent trash{"trash", "/t/a"};
    const DdsEvent ping{"ping", "/t/a"};
    struct Case {
        std::vector<DdsEvent> datagrams;
        std::vector<DdsEvent> dropped;
        int at_ms;
        size_t handled;
    };
    BusEchoFilter filter;
    // The rows run in order on one filter. The drop file at 100 finds no datagram left to match,
    // so the datagram at 200 pairs with it. The last gap is 2400 - 400 = 2000 ms, which already
    // counts as too old.
    const Case steps[] = {
        {{trash}, {trash}, 0, 1},  // same message by both carriers
        {{}, {trash}, 100, 1},     // the datagram answered for one drop file only
        {{trash}, {}, 200, 0},     // a datagram late behind its drop file
        {{}, {ping}, 300, 1},      // another kind is another message
        {{trash}, {}, 400, 1},    {{}, {trash}, 2400, 1},  // older than 2 s: a new message
    };
    for (const Case& c : steps) {
        EXPECT_EQ(filter.merge(c.datagrams, c.dropped, at(c.at_ms).mono).size(), c.handled)
            << c.at_ms;
    }
}

}  // namespace
}  // namespace tovimar
