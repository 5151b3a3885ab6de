/*
 * Tests how notifications travel between cards and the companion's bubble, and how the companion
 * is switched on and off. SetUp installs a relay in the notes: a notification that the companion
 * takes becomes a message, and one it doesn't take stays a card. The companion shows one message
 * in its bubble and queues the rest, and switching it off turns what it holds back into cards. The
 * switch lives both in the settings and in the companion's own state, and the two have to follow
 * each other.
 */
#include "workspace/companion_commands.h"

#include <gtest/gtest.h>

#include "data/app_settings.h"
#include "view/anchor_map.h"
#include "view/live_anchors.h"
#include "view/model/companion_frame.h"
#include "workspace_test_support.h"

namespace tovimar {
namespace {

class CompanionCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_anchor_bounds("home", {100, 130, 500});
        replace_live_anchors({"home"});
        s().current_settings.pim_companion = true;
        s().current_settings.pim_relay = true;
        s().companion = make_companion_state(true, false, true, false, now().mono, 99);
        companion_frame_step(s().companion, now().mono);
        // The lambda keeps a pointer to the fixture's state, so that state must stay at one
        // address for as long as its notes can call the relay.
        WorkspaceState* state = &s();
        s().notes.set_relay([state](const RelayedNotification& n, NoteNow at) {
            return relay_to_companion(*state, n, at);
        });
    }
    WorkspaceState& s() { return fx.state; }
    // Time is fixed, so runs don't depend on the real clock: now(100) is one hour and 100 ms past
    // the clock's zero. The second field never moves.
    NoteNow now(int64_t ms = 0) const {
        return {MonoTime{} + std::chrono::hours(1) + std::chrono::milliseconds(ms), 1700000000};
    }

    testing::WorkspaceFixture fx;
};

TEST_F(CompanionCommandsTest, RelayedNotificationsBecomeBubblesInsteadOfCards) {
    s().notes.push_toast(ToastKind::Warn, "Disk almost full", "3 GB left", now());
    EXPECT_TRUE(s().notes.toasts().empty());
    ASSERT_TRUE(s().companion.bubble);
    EXPECT_EQ(s().companion.bubble->message.text, "Disk almost full");
    EXPECT_EQ(s().companion.bubble->message.detail, "3 GB left");

    const uint64_t id = s().notes.record_finished_op("Deleted a.txt", "", true, false, now(1));
    // The first message still fills the bubble, so this one waits in the queue, with the history
    // id that its undo refers to.
    ASSERT_EQ(s().companion.queue.size(), 1u);
    EXPECT_EQ(s().companion.queue.front().undo_history_id, id);
    EXPECT_EQ(s().companion.queue.front().gesture, "cheer");
}

TEST_F(CompanionCommandsTest, WithoutRelayOrWhileHiddenNotificationsStayCards) {
    s().current_settings.pim_relay = false;
    s().notes.push_toast(ToastKind::Info, "one", "", now());
    EXPECT_EQ(s().notes.toasts().size(), 1u);
    s().current_settings.pim_relay = true;
    s().companion.phase = CompanionPhase::Hidden;
    s().notes.push_toast(ToastKind::Info, "two", "", now());
    EXPECT_EQ(s().notes.toasts().size(), 2u);
    EXPECT_FALSE(s().companion.bubble);

    // The hidden phase turns away ordinary messages but not the update notice. Of its three texts
    // the bubble takes the first and the third; the second, about clicking, is left out.
    s().notes.push_update_notice("Update v2 ready", "Click the pim in the title bar to restart",
                                 "Restart to finish installing", now());
    EXPECT_EQ(s().notes.toasts().size(), 2u) << "the update notice goes to it even in phase 0";
    ASSERT_TRUE(s().companion.bubble);
    const CompanionMessage& said = s().companion.bubble->message;
    EXPECT_TRUE(said.offer_restart);
    EXPECT_EQ(said.gesture, "wave");
    EXPECT_EQ(said.text, "Update v2 ready");
    EXPECT_EQ(said.detail, "Restart to finish installing");
    EXPECT_EQ(said.target.kind, PerchKind::Title);
}

TEST_F(CompanionCommandsTest, SixteenQuickClicksSwitchItOffInAHuffAndSaveThat) {
    s().notes.push_toast(ToastKind::Err, "Copy failed", "", now());
    // The clicks come 100 ms apart, from 100 to 1600 ms, and the relayed error is still held when
    // the last one lands.
    for (int i = 1; i <= 16; ++i) companion_click(s(), 1000, now(i * 100));
    EXPECT_FALSE(s().companion.shown);
    const AppSettings saved = load_app_settings();
    EXPECT_FALSE(saved.pim_companion);
    EXPECT_TRUE(saved.pim_huffed);
    ASSERT_EQ(s().notes.toasts().size(), 1u) << "what it held becomes a card";
    EXPECT_EQ(s().notes.toasts().front().title, "Copy failed");

    companion_turn_on(s(), now(5000));
    EXPECT_TRUE(s().companion.truce);
    EXPECT_TRUE(load_app_settings().pim_companion);
    EXPECT_FALSE(load_app_settings().pim_huffed);
}

TEST_F(CompanionCommandsTest, SwitchingOffMovesEveryMessageToCards) {
    for (int i = 0; i < 4; ++i) s().notes.push_toast(ToastKind::Warn, "w", "", now(i));
    companion_turn_off(s(), 1000, now(10));
    // One message comes from the bubble and three from the queue; equal texts are not merged.
    EXPECT_EQ(s().notes.toasts().size(), 4u);
    EXPECT_FALSE(load_app_settings().pim_companion);
    EXPECT_EQ(s().companion.phase, CompanionPhase::FlyingOff);
}

TEST_F(CompanionCommandsTest, ASwitchWrittenElsewhereIsFollowed) {
    EXPECT_FALSE(follow_companion_switch(s(), 1000, now()));
    // Only the setting changes here. The follow call finds that it differs from the companion's
    // state and acts; when both agree it returns false.
    s().current_settings.pim_companion = false;
    EXPECT_TRUE(follow_companion_switch(s(), 1000, now(1)));
    EXPECT_FALSE(s().companion.shown);
    EXPECT_EQ(s().companion.phase, CompanionPhase::FlyingOff);
    // This comes while the companion is still flying off, so turning back midway must work.
    s().current_settings.pim_companion = true;
    EXPECT_TRUE(follow_companion_switch(s(), 1000, now(2)));
    EXPECT_TRUE(s().companion.shown);
    EXPECT_TRUE(s().companion.greet_pending);
    EXPECT_TRUE(load_app_settings().pim_companion);
}

TEST_F(CompanionCommandsTest, EscapeDismissesAShownBubble) {
    EXPECT_FALSE(companion_escape(s(), now()));
    s().notes.push_toast(ToastKind::Warn, "w", "", now());
    EXPECT_TRUE(companion_escape(s(), now(1)));
    EXPECT_FALSE(s().companion.bubble);
}

TEST_F(CompanionCommandsTest, BubbleUndoOfAnOlderOperationIsRefused) {
    s().notes.record_finished_op("Deleted a.txt", "", true, false, now());
    ASSERT_TRUE(s().companion.bubble);
    companion_bubble_undo(s(), now(1));
    // The bubble goes away even though the undo is refused; the reason appears as the status
    // message.
    EXPECT_FALSE(s().companion.bubble);
    EXPECT_EQ(status_message(s()), "only the most recent operation can be undone");
}

}  // namespace
}  // namespace tovimar
