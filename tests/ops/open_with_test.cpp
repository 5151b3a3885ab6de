/*
 * Runs open-with handlers and shell verbs against a made-up desktop home, where recorder programs
 * write down the arguments they were given. Records and error lines may arrive after the call
 * returns, so the tests wait on files: wait_for_file for a record, ErrorFile for an error line.
 * Eject is checked twice, first as the plain choice of commands for a drive and the installed
 * tools, then through the verb with tools that are absent or fail.
 */
#include "ops/open_with.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "ops/shell_verbs.h"
#include "support/desktop_home.h"

namespace tovimar {
namespace {

using testing::DesktopHome;
using testing::wait_for_file;

// The error lines a worker writes, read back through the file once one has arrived.
struct ErrorFile {
    std::string path;
    std::ofstream stream;
    // stream is built from the member path, not from the moved-from argument, so path must stay
    // declared before stream.
    explicit ErrorFile(std::string at) : path(std::move(at)), stream(path) {}
    // Tries 3000 times 10 ms apart, about 30 seconds, then gives an empty string.
    std::string wait_line() {
        for (int i = 0; i < 3000; ++i) {
            std::ifstream in(path);
            std::string line;
            // getline sets eof when it runs out before a newline, so a half-written line is read
            // again in the next round.
            if (std::getline(in, line) && !in.eof()) return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
};

TEST(OpenWith, HandlersWithinTheWaitDefaultFirstNoneForRemotePaths) {
    DesktopHome home;
    home.default_app("text/plain", home.recorder("rec", home.root / "record"));
    const std::string file = home.root.write("notes.txt", "x");
    const auto handlers = open_with_handlers_within(file, kOpenWithWait);
    ASSERT_FALSE(handlers.empty());
    EXPECT_EQ(handlers.front().id, "rec.desktop");
    EXPECT_TRUE(handlers.front().is_default);
    EXPECT_TRUE(open_with_handlers_within("sftp://host/notes.txt", kOpenWithWait).empty());
}

TEST(OpenWith, InvokeGivesTheFileAsOneArgumentOrSaysTheHandlerIsMissing) {
    DesktopHome home;
    home.default_app("text/plain", home.recorder("my apps/rec", home.root / "record"));
    // Blanks and both kinds of quotes in the name would show if it were split or unquoted on its
    // way to the program.
    const std::string file = home.root.write("it's \"a\" b.txt", "x");
    ErrorFile errors(home.root / "errors");
    invoke_open_with("rec.desktop", file, errors.stream);
    EXPECT_EQ(wait_for_file(home.root / "record"), "1\n[" + file + "]\n");
    invoke_open_with("missing.desktop", file, errors.stream);
    EXPECT_EQ(errors.wait_line(), "[win_open_with] invoke failed: handler not found");
}

TEST(ShellVerbs, MappedVerbsRunOthersAreReportedUnsupported) {
    DesktopHome home;
    home.recorder("bin/lp", home.root / "printed");
    const std::string file = home.root.write("page.txt", "x");
    ErrorFile errors(home.root / "errors");
    invoke_shell_verb(file, "Print", errors.stream);
    // The record starts with the number of arguments. The -- before the path keeps a name that
    // begins with a dash from being read as an option.
    EXPECT_EQ(wait_for_file(home.root / "printed"), "2\n[--]\n[" + file + "]\n");
    invoke_shell_verb(file, "startpin", errors.stream);
    EXPECT_EQ(errors.wait_line(), "[invoke_shell_verb] startpin " + file + ": unsupported on this system");

    ErrorFile empty(home.root / "empty-errors");
    invoke_shell_verb("", "print", empty.stream);
    invoke_shell_verb(file, "", empty.stream);
    // There is no wait here: both lines must be in the stream when the calls return.
    empty.stream.flush();
    EXPECT_EQ(testing::read_text(empty.path),
              "[invoke_shell_verb] empty path or verb\n[invoke_shell_verb] empty path or verb\n");
}

TEST(ShellVerbs, EjectUnmountsAndPowersOffABlockDeviceElseAsksGio) {
    const DriveMount stick{"/media/stick", "/dev/sdb1", "vfat"};
    const DriveMount share{"/mnt/share", "server:/export", "nfs", true};
    using Commands = std::vector<std::vector<std::string>>;
    const Commands udisks = {{"udisksctl", "unmount", "-b", "/dev/sdb1"},
                             {"udisksctl", "power-off", "-b", "/dev/sdb1"}};
    const struct {
        const DriveMount& drive;
        std::set<std::string> installed;
        Commands expected;
    } cases[] = {
        {stick, {"udisksctl", "gio"}, udisks},
        {stick, {"udisksctl"}, udisks},
        {stick, {"gio"}, {{"gio", "mount", "-e", "/media/stick"}}},
        {share, {"udisksctl", "gio"}, {{"gio", "mount", "-e", "/mnt/share"}}},
        {share, {"udisksctl"}, {}},
        {stick, {}, {}},
    };
    // The share's source is no block device, so udisksctl alone gives it no command; the stick
    // prefers udisksctl and falls back to gio.
    for (const auto& c : cases) {
        const auto installed = [&](std::string_view program) {
            return c.installed.contains(std::string(program));
        };
        EXPECT_EQ(eject_commands(c.drive, installed), c.expected)
            << c.drive.source << " with " << c.installed.size() << " tools";
    }
}

TEST(ShellVerbs, EjectWithoutItsToolsIsUnsupportedAndAFailingToolIsQuoted) {
    DesktopHome home;
    ErrorFile errors(home.root / "errors");
    invoke_shell_verb(home.root.path(), "eject", errors.stream);
    EXPECT_EQ(errors.wait_line(),
              "[invoke_shell_verb] eject " + home.root.path() + ": unsupported on this system");

    for (const char* tool : {"bin/udisksctl", "bin/gio"}) {
        home.root.write(tool, "#!/bin/sh\necho 'Error: device is busy' >&2\nexit 1\n");
        // Without the execute bit the scripts could not be run as tools.
        std::filesystem::permissions(home.root / tool, std::filesystem::perms::owner_all);
    }
    // wait_line gives the first line of its file, so the second error needs a new one.
    ErrorFile refused(home.root / "refused");
    invoke_shell_verb(home.root.path(), "eject", refused.stream);
    EXPECT_EQ(refused.wait_line(),
              "[invoke_shell_verb] eject " + home.root.path() + ": Error: device is busy");
}

}  // namespace
}  // namespace tovimar
