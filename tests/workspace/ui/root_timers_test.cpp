/*
 * Checks how long zero-delay tasks live: a task is dropped with its owner, and a slot started
 * again or cleared drops the task it was holding. A call that must not happen cannot be waited
 * for, so a later task on a living witness object shows that the event loop has passed the point
 * where the earlier ones would have run.
 */
#include "workspace/ui/root_timers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <memory>

namespace tovimar {
namespace {

TEST(RootTimers, NoRoutineRunsAfterTheOwnerIsGone) {
    int runs = 0;
    TaskSlot slot;
    {
        auto owner = std::make_unique<QObject>();
        start_single_task(owner.get(), 0, [&] { ++runs; });
        slot.start(owner.get(), 0, [&] { ++runs; });
    }
    // A later single-shot on a live owner proves the queued events were delivered.
    QObject witness;
    bool delivered = false;
    start_single_task(&witness, 0, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(slot.pending());
}

TEST(RootTimers, StartingAHeldSlotAgainCancelsTheWaitingTask) {
    QObject owner;
    TaskSlot slot;
    int first = 0;
    int second = 0;
    slot.start(&owner, 0, [&] { ++first; });
    slot.start(&owner, 0, [&] { ++second; });
    EXPECT_TRUE(slot.pending());
    QTRY_COMPARE(second, 1);
    QObject witness;
    bool delivered = false;
    start_single_task(&witness, 0, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    EXPECT_EQ(first, 0);
    EXPECT_FALSE(slot.pending());
    // Clearing the slot before the loop turns must drop the task, so first is still 0 at the end.
    slot.start(&owner, 0, [&] { ++first; });
    slot.clear();
    delivered = false;
    start_single_task(&witness, 0, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    EXPECT_EQ(first, 0);
}

}  // namespace
}  // namespace tovimar
