/*
 * Checks a queue that one thread fills and another empties, by polling with try_recv, blocking in
 * recv or taking everything with drain. Values queued before close stay readable, so a reader
 * learns of the close after the last value, and a send after close returns false.
 */
#include "data/channel.h"

#include <gtest/gtest.h>

#include <thread>

namespace tovimar {
namespace {

TEST(Channel, TellsEmptyFromClosedAcrossThreads) {
    Channel<int> channel;
    EXPECT_EQ(std::get<ChannelState>(channel.try_recv()), ChannelState::Empty);
    std::thread sender([&] {
        for (int i = 0; i < 1000; ++i) channel.send(i);
        channel.close();
    });
    int expected = 0;
    for (;;) {
        // Closed may show up only once the queue is empty; seen earlier, the loop would break with
        // expected below 1000.
        auto got = channel.try_recv();
        if (std::holds_alternative<int>(got)) {
            ASSERT_EQ(std::get<int>(got), expected++);
        } else if (std::get<ChannelState>(got) == ChannelState::Closed) {
            break;
        } else {
            std::this_thread::yield();
        }
    }
    sender.join();
    EXPECT_EQ(expected, 1000);
    EXPECT_FALSE(channel.send(5));
}

TEST(Channel, CapacityDropsTheOldestAndDrainEmpties) {
    Channel<int> channel(3);
    for (int i = 1; i <= 5; ++i) channel.send(i);
    // Capacity 3 and five sends: 4 pushes out 1 and 5 pushes out 2.
    EXPECT_EQ(channel.drain(), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(channel.drain().empty());
}

TEST(Channel, RecvWaitsUntilASendOrClose) {
    Channel<std::string> channel;
    std::thread sender([&] {
        channel.send("hi");
        channel.close();
    });
    EXPECT_EQ(channel.recv(), "hi");
    EXPECT_EQ(channel.recv(), std::nullopt);
    sender.join();
}

}  // namespace
}  // namespace tovimar
