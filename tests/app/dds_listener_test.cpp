/*
 * Sends datagrams over loopback and checks what the listener thread puts in its inbox. The first
 * test runs run_dds_listener on a thread of its own with a stop signal; the second uses
 * start_dds_listener, which starts the thread itself. Both declare BusPortsLock first, so it is
 * released last, after the sockets and the listener are gone.
 */
#include "app/dds_listener.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <thread>

#include "data/ui_wake.h"
#include "platform/instance_bus.h"
#include "support/bus_ports.h"

namespace tovimar {
namespace {

void send_to(int from, uint16_t port, const std::string& text) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::sendto(from, text.data(), text.size(), 0,
                       reinterpret_cast<const sockaddr*>(&target), sizeof target),
              static_cast<ssize_t>(text.size()));
}

TEST(DdsListenerBusPorts, KeepsTheNewest64AndDropsWhatIsNotAMessage) {
    testing::BusPortsLock ports;
    Result<BusListenerSocket> bound = bind_bus_listener();
    ASSERT_TRUE(bound.ok()) << bound.error().message;
    Result<UniqueFd> sender = bind_loopback_udp(0);
    ASSERT_TRUE(sender.ok());

    send_to(sender->get(), bound->port, "not json");
    send_to(sender->get(), bound->port, "{\"kind\":\"\xff\"}");
    // All 72 datagrams are sent before the listener starts. Two are unusable, and of the 70 good
    // ones the inbox keeps 64, so 0 to 5 are pushed out and 6 is the oldest left.
    for (int i = 0; i < 70; ++i) {
        send_to(sender->get(), bound->port, *format_dds_datagram({"refresh", std::to_string(i)}));
    }
    DdsInbox inbox(dds_inbox_capacity);
    Result<WakeSignal> stop = WakeSignal::create();
    ASSERT_TRUE(stop.ok());
    std::thread listener([&] { run_dds_listener(bound->socket.get(), inbox, *stop); });
    // Once the socket's queue is empty, stopping waits for the last message to be stored.
    int pending = 1;
    while (pending > 0) {
        // For UDP, SIOCINQ gives the size of the next waiting datagram, and 0 once none is left.
        if (::ioctl(bound->socket.get(), SIOCINQ, &pending) != 0) break;
        std::this_thread::yield();
    }
    stop->raise();
    listener.join();

    const std::vector<DdsEvent> kept = inbox.drain();
    ASSERT_EQ(kept.size(), 64u);
    EXPECT_EQ(kept.front(), (DdsEvent{"refresh", "6"}));
    EXPECT_EQ(kept.back(), (DdsEvent{"refresh", "69"}));
}

TEST(DdsListenerBusPorts, MessageArrivesUnchangedAndStoppingEndsTheThread) {
    testing::BusPortsLock ports;
    Result<std::unique_ptr<DdsListener>> started = start_dds_listener();
    ASSERT_TRUE(started.ok()) << started.error().message;
    EXPECT_EQ((*started)->port(), bus_first_port);

    std::atomic<int> wakes{0};
    // Only pump wakes are counted; the hook can run on the listener's thread, hence the atomic.
    set_ui_wake_hook([&](UiWakeTopic topic) { wakes += topic == UiWakeTopic::pump; });
    const DdsEvent tricky{"q\"uote\\", "/dir \"x\"\\y"};
    std::thread sender([&] { ASSERT_TRUE(send_dds_message(tricky.kind, tricky.path).ok()); });
    const std::optional<DdsEvent> got = (*started)->inbox().recv();
    sender.join();
    EXPECT_EQ(got, tricky);
    // The listener wakes the UI after storing a message, so the pump may sleep meanwhile.
    for (int i = 0; i < 500 && wakes.load() == 0; ++i) {
        // At most 500 rounds of 2 ms, about one second, before the count is checked.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(wakes.load(), 1);
    // The hook refers to the local wakes, so it is cleared before that goes out of scope.
    set_ui_wake_hook({});
    started = Error{"stopped"};  // the stop signal wakes the thread, which is joined
}

}  // namespace
}  // namespace tovimar
