/*
 * Runs a workspace window against a fake desktop portal on a private D-Bus and checks how it
 * reacts to announced appearance changes. The fixture points the session bus address at the
 * private bus, and each test then starts the portal and waits for the window's state to change.
 * The colour mode follows the portal only when follow_system is set, while reduced motion is taken
 * without it.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <atomic>
#include <memory>

#include "platform/appearance_watch.h"
#include "support/private_bus.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "view/ui/workspace_window.h"

namespace tovimar {
namespace {

// A settings portal on a private bus that keeps announcing a colour scheme (1 dark, 2 light)
// and animations switched off, as the desktop does when the user changes them.
constexpr const char* kAnnouncingPortal = R"PY(
import sys
from gi.repository import Gio, GLib
scheme = int(sys.argv[1])
loop = GLib.MainLoop()
def announce(conn):
    for group, key, value in (("org.freedesktop.appearance", "color-scheme", GLib.Variant("u", scheme)),
                              ("org.gnome.desktop.interface", "enable-animations", GLib.Variant("b", False))):
        conn.emit_signal(None, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                         "SettingChanged", GLib.Variant("(ssv)", (group, key, value)))
    return True
def acquired(conn, name):
    GLib.timeout_add(100, announce, conn)
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, None, acquired, lambda *a: loop.quit())
loop.run()
)PY";

class AppearanceFollowTest : public testing::WorkspaceWindowTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address().empty());
        // Set before the base SetUp, because the window's watch has to find the private bus when
        // it connects. Otherwise it would listen to the real desktop.
        env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
        WorkspaceWindowTest::SetUp();
    }
    // The portal announces the mode the window does not show yet.
    std::string start_announcing_the_other_mode() {
        // A dark window gets scheme 2 and the caller gets "light"; otherwise the portal sends 1
        // and the caller gets "dark". Announcing the current mode would prove nothing.
        const bool dark = workspace->state().theme_mode == "dark";
        portal = std::make_unique<testing::FakeBusService>(
            root, "portal.py", kAnnouncingPortal, "org.freedesktop.portal.Desktop",
            std::vector<std::string>{dark ? "2" : "1"});
        EXPECT_TRUE(portal->ready());
        return dark ? "light" : "dark";
    }

    testing::TempDir root;
    // The bus is built from root, so root must stay declared before it. The portal comes last and
    // is therefore destroyed first, while its bus and folder still exist.
    testing::PrivateBus bus{root};
    testing::ScopedEnv env;
    std::unique_ptr<testing::FakeBusService> portal;
};

TEST_F(AppearanceFollowTest, WithFollowSystemTheWindowTakesTheDesktopsNewMode) {
    workspace->update([](WorkspaceState& s) { s.current_settings.follow_system = true; });
    const std::string announced = start_announcing_the_other_mode();
    // The portal repeats its signals every 100 ms, so one sent before the window listens is not
    // the only chance.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->state().theme_mode == announced; }, 10000));
    EXPECT_EQ(workspace->state().current_settings.appearance, announced);
}

TEST_F(AppearanceFollowTest, WithoutFollowSystemAnAnnouncementChangesNothing) {
    const std::string shown = workspace->state().theme_mode;
    // Atomic, so the callbacks may write from another thread while the test waits.
    std::atomic<int> heard = 0;
    std::atomic<bool> reduced = false;
    const SystemAppearanceWatch listener([&](std::optional<SystemAppearance>) { ++heard; },
                                         [&](bool motion_reduced) { reduced = motion_reduced; });
    start_announcing_the_other_mode();
    // Both watches listen to the same bus: once this one heard it twice, so did the window's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard >= 2 && reduced; }, 10000));
    EXPECT_EQ(workspace->state().theme_mode, shown);
    EXPECT_FALSE(workspace->state().current_settings.follow_system);
}

TEST_F(AppearanceFollowTest, ThePimTakesAnAnnouncedReduceMotionAtOnce) {
    EXPECT_FALSE(workspace->state().companion.reduced_motion);
    start_announcing_the_other_mode();
    // The portal sends enable-animations as false, which must arrive here as reduced motion true.
    // follow_system is not switched on in this test.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return workspace->state().companion.reduced_motion; }, 10000));
}

}  // namespace
}  // namespace tovimar
