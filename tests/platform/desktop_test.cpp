/*
 * Tests opening files and revealing them in a file manager against fakes: recorder programs that
 * write down their arguments, and a Python service on a private message bus. Each test begins with
 * a DesktopHome and adds just the programs that should be found. Leaving pieces out checks the
 * fallbacks: default application, then xdg-open; file manager, then the parent folder, then
 * nothing. Recorders run as separate processes, so their output is waited for.
 */
#include "platform/desktop.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/process.h"
#include "support/desktop_home.h"
#include "support/private_bus.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::DesktopHome;
using testing::FakeBusService;
using testing::PrivateBus;
using testing::read_text;
using testing::TempDir;
using testing::wait_for_file;

TEST(DesktopOpen, DefaultEntryGetsThePathAsOneArgument) {
    DesktopHome home;
    home.default_app("text/plain", home.recorder("my apps/rec", home.root / "record"));
    // The quote, spaces and dollar sign would split or change the name if it passed through a
    // shell unquoted.
    const std::string file = home.root.write("it's a $file.txt", "hello");
    ASSERT_TRUE(open_default(file));
    // The record holds the argument count and then the argument in brackets, so the 1 proves that
    // the path was not split.
    EXPECT_EQ(wait_for_file(home.root / "record"), "1\n[" + file + "]\n");
}

TEST(DesktopOpen, WithoutEntryXdgOpenGetsThePath) {
    DesktopHome home;
    home.recorder("bin/xdg-open", home.root / "record");
    const std::string file = home.root.write("a b.txt", "hello");
    ASSERT_TRUE(open_default(file));
    EXPECT_EQ(wait_for_file(home.root / "record"), "1\n[" + file + "]\n");
}

TEST(DesktopOpen, FailingXdgOpenIsReportedLate) {
    DesktopHome home;
    // The 3 is the recorder's exit code, which comes back in the message below.
    home.recorder("bin/xdg-open", home.root / "record", 3);
    std::promise<std::string> reported;
    auto message = reported.get_future();
    // The call succeeds because xdg-open did start; its exit code is known only later and arrives
    // through the callback.
    ASSERT_TRUE(open_default(home.root.write("a.txt", "x"),
                             [&](const std::string& text) { reported.set_value(text); }));
    // The bounded wait comes first, since get() alone would block forever if the callback never
    // ran.
    ASSERT_EQ(message.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(message.get(), "xdg-open failed (3)");
}

TEST(DesktopOpen, NeitherEntryNorXdgOpenNamesTheType) {
    DesktopHome home;
    const auto status = open_default(home.root.write("a.txt", "x"));
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().message, "no application for text/plain");
}

// Owns org.freedesktop.FileManager1 and writes each ShowItems call's arguments to `record`.
FakeBusService fake_file_manager(const TempDir& root, const std::string& record) {
    // The service writes under a temporary name, renames, and replies only after that, so a caller
    // that has its reply finds a complete record.
    return FakeBusService(root, "fake_file_manager.py", R"PY(
import os, sys
from gi.repository import Gio, GLib
XML = """<node><interface name="org.freedesktop.FileManager1"><method name="ShowItems">
<arg type="as" direction="in"/><arg type="s" direction="in"/></method></interface></node>"""
record = sys.argv[1]
loop = GLib.MainLoop()
def call(conn, sender, path, iface, method, params, invocation):
    uris, startup = params.unpack()
    with open(record + ".tmp", "w") as f:
        f.write("\n".join(uris) + "\n[" + startup + "]\n")
    os.rename(record + ".tmp", record)
    invocation.return_value(None)
def acquired(conn, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML)
    conn.register_object("/org/freedesktop/FileManager1", info.interfaces[0], call, None, None)
Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.FileManager1",
                 Gio.BusNameOwnerFlags.NONE, acquired, None, lambda *a: loop.quit())
loop.run()
)PY", "org.freedesktop.FileManager1", {record});
}

TEST(DesktopReveal, FileManagerReceivesTheEncodedUri) {
    DesktopHome home;
    PrivateBus bus(home.root);
    ASSERT_FALSE(bus.address().empty());
    // Set before the service starts, so that it and the code under test meet on the private bus.
    home.env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const FakeBusService manager = fake_file_manager(home.root, home.root / "shown");
    ASSERT_TRUE(manager.ready());
    // In the second case # must become %23, or a reader would take the rest of the name for a URI
    // fragment.
    const std::pair<std::string, std::string> cases[] = {
        {"/tmp/x y", "file:///tmp/x%20y"},
        {home.root / "x y#1.txt", "file://" + home.root.path() + "/x%20y%231.txt"},
    };
    for (const auto& [path, uri] : cases) {
        EXPECT_EQ(reveal_in_file_manager_now(path), RevealRoute::FileManager) << path;
        // Read without waiting, which relies on the reveal returning after the service's reply.
        // The empty brackets are the empty startup id.
        EXPECT_EQ(read_text(home.root / "shown"), uri + "\n[]\n");
    }
    // Removed so that the check of the asynchronous call cannot pass on the record left by the
    // loop.
    std::filesystem::remove(home.root / "shown");
    std::promise<RevealRoute> route;
    reveal_in_file_manager("/tmp/from a worker", [&](RevealRoute r) { route.set_value(r); });
    EXPECT_EQ(route.get_future().get(), RevealRoute::FileManager);
    EXPECT_EQ(read_text(home.root / "shown"), "file:///tmp/from%20a%20worker\n[]\n");
}

TEST(DesktopReveal, WithoutFileManagerTheParentFolderIsOpened) {
    DesktopHome home;
    PrivateBus bus(home.root);
    ASSERT_FALSE(bus.address().empty());
    home.env.set("DBUS_SESSION_BUS_ADDRESS", bus.address());
    home.default_app("inode/directory", home.recorder("rec", home.root / "record"));
    std::filesystem::create_directories(home.root / "box");
    // Nobody owns the file manager's name on this bus, so the folder's default application gets
    // the parent. The item itself is never created; only its folder has to exist.
    EXPECT_EQ(reveal_in_file_manager_now(home.root / "box/item.txt"), RevealRoute::ParentOpened);
    EXPECT_EQ(wait_for_file(home.root / "record"), "1\n[" + home.root / "box" + "]\n");
}

TEST(DesktopReveal, NothingAvailableIsSilent) {
    DesktopHome home;
    // No socket exists at this address and the test sets up no application, so every route fails
    // and the result says so without an error.
    home.env.set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + home.root / "no-bus");
    EXPECT_EQ(reveal_in_file_manager_now(home.root / "item.txt"), RevealRoute::Nothing);
}

}  // namespace
}  // namespace tovimar
