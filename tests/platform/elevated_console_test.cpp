/*
 * Checks the command line that runs a command as root in a terminal, and the messages given when
 * pkexec or a terminal is missing.
 */
#include "platform/elevated_console.h"

#include <gtest/gtest.h>

#include "support/desktop_home.h"

namespace tovimar {
namespace {

using namespace testing;

TEST(ElevatedConsole, TheFolderAndItemsTravelAsArgumentsAndTheShellStaysOpen) {
    const auto argv = elevated_console_argv("/usr/bin/xterm", "/usr/bin/pkexec",
                                            {"make install \"${1}\"", {"/src/$(x)"}}, "/src/it's");
    // The folder and item follow the script as arguments, so the shell never parses their quote or
    // `$(x)`. "sh" fills $0 and the folder is $1; after the shift, `${1}` in the command means the
    // first item, /src/$(x).
    const std::vector<std::string> expected{
        "/usr/bin/xterm",
        "-e",
        "/usr/bin/pkexec",
        "/bin/sh",
        "-c",
        "cd -- \"$1\" || exit 1; shift; make install \"${1}\"\nexec /bin/sh",
        "sh",
        "/src/it's",
        "/src/$(x)"};
    EXPECT_EQ(argv, expected);
}

TEST(ElevatedConsole, NoPkexecOrTerminalSaysWhy) {
    DesktopHome home;
    home.env.set("TERMINAL", std::nullopt);
    Status started = start_elevated_console({"true", {}}, "/");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "runas failed (pkexec is not installed)");
    home.recorder("bin/pkexec", home.root / "pkexec-ran");
    started = start_elevated_console({"true", {}}, "/");
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().message, "runas failed (no terminal emulator)");
}

}  // namespace
}  // namespace tovimar
