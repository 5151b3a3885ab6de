/*
 * Checks how a dock shortcut is launched: which route a file takes, whether its target still
 * counts as present, and what really runs in the end. The first two parts only compare returned
 * values. The later ones start real processes through the fixture's temporary home, where small
 * recorder programs write down their arguments, and wait for that record because the launched
 * program runs on its own.
 */
#include "left_dock/shortcut_launch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/desktop_home.h"

namespace tovimar {
namespace {

using namespace testing;

// Sets the mode explicitly after writing, since the routes depend on the execute bit as well as on
// the text.
std::string executable(const TempDir& dir, const std::string& name, const std::string& text) {
    const std::string path = dir.write(name, text);
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(ShortcutLaunch, RouteByModeAndFirstBytes) {
    TempDir dir;
    std::filesystem::copy_file("/bin/true", dir / "elf");
    ::chmod((dir / "elf").c_str(), 0755);
    // The bit and the first bytes must agree: `#!` with the bit runs, the same text without it is
    // opened, and so is executable text without `#!`. A desktop entry needs no execute bit. A
    // missing path falls back to opening.
    const struct {
        std::string path;
        LaunchRoute route;
    } cases[] = {
        {dir / "elf", LaunchRoute::Program},
        {executable(dir, "script", "#!/bin/sh\n"), LaunchRoute::Program},
        {executable(dir, "notes.txt", "just text\n"), LaunchRoute::OpenDefault},
        {dir.write("plain-script", "#!/bin/sh\n"), LaunchRoute::OpenDefault},
        {dir.write("app.desktop", "[Desktop Entry]\n"), LaunchRoute::DesktopEntry},
        {dir.write("report.pdf", "%PDF"), LaunchRoute::OpenDefault},
        {dir / "missing", LaunchRoute::OpenDefault},
    };
    for (const auto& c : cases) EXPECT_EQ(launch_route_of(c.path), c.route) << c.path;
}

TEST(ShortcutLaunch, DesktopEntriesThatAreHiddenOrNotInstalledAreMissing) {
    DesktopHome home;
    // Gives `TryExec=present-tool` something to find by name; the program itself is not run here.
    home.recorder("bin/present-tool", home.root / "unused");
    const std::string app = "[Desktop Entry]\nType=Application\nName=A\nExec=a\n";
    const std::string link = "[Desktop Entry]\nType=Link\nName=L\nURL=https://example.org/\n";
    TempDir dir;
    // The keys count only inside a desktop entry, so `Hidden=true` in notes.txt changes nothing,
    // and a .desktop file that holds no entry is still present.
    const struct {
        std::string name, text;
        bool present;
    } cases[] = {
        {"app.desktop", app, true},
        {"hidden.desktop", app + "Hidden=true\n", false},
        {"no-display.desktop", app + "NoDisplay=true\n", false},
        {"try-present.desktop", app + "TryExec=present-tool\n", true},
        {"try-missing.desktop", app + "TryExec=no-such-tool\n", false},
        {"try-absent-path.desktop", app + "TryExec=/no/such/tool\n", false},
        {"link.desktop", link, true},
        {"hidden-link.desktop", link + "Hidden=true\n", false},
        {"no-display-link.desktop", link + "NoDisplay=true\n", true},  // links are not menu entries
        {"not-an-entry.desktop", "just text\n", true},
        {"notes.txt", "Hidden=true\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_target_present(dir.write(c.name, c.text)), c.present) << c.name;
    }
    EXPECT_FALSE(shortcut_target_present(dir / "gone.desktop"));
    EXPECT_TRUE(shortcut_target_present(dir.path()));
}

class ShortcutLaunchRuns : public ::testing::Test {
protected:
    DesktopHome home;
    // Points the shared data folders into the temporary home, so applications installed on the
    // machine cannot answer for the ones a test sets up.
    void SetUp() override { home.env.set("XDG_DATA_DIRS", home.root / "share"); }
};

TEST_F(ShortcutLaunchRuns, AScriptRunsInItsOwnFolder) {
    TempDir dir;
    const std::string record = dir / "ran";
    // The script writes to a .tmp name and renames it, so the waiting test cannot read a
    // half-written record. The space in its own name shows that the path is passed whole.
    const std::string script = executable(
        dir, "tools/run me",
        "#!/bin/sh\npwd > '" + record + ".tmp'; echo \"$#\" >> '" + record + ".tmp'; /bin/mv '" +
            record + ".tmp' '" + record + "'\n");
    launch_file_now(script);
    // First the working folder, then the argument count, which is 0.
    EXPECT_EQ(wait_for_file(record), dir / "tools" + "\n0\n");
}

TEST_F(ShortcutLaunchRuns, ADesktopEntryRunsItsExec) {
    TempDir dir;
    const std::string record = dir / "argv";
    const std::string program = home.recorder("bin/recorder", record);
    // Both the program path and "two words" are quoted in Exec, so the recorder must get two
    // arguments, not three.
    const std::string entry = dir.write(
        "Tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=\"" + program +
                            "\" --flag \"two words\"\n");
    launch_file_now(entry);
    EXPECT_EQ(wait_for_file(record), "2\n[--flag]\n[two words]\n");
}

TEST_F(ShortcutLaunchRuns, ALinkEntryOpensItsUrlWithTheSchemesHandler) {
    TempDir dir;
    const std::string record = dir / "url";
    home.default_app("x-scheme-handler/https", home.recorder("bin/browser", record));
    // The space in the URL must survive: the handler gets the address as one unchanged argument.
    const std::string entry = dir.write(
        "Site.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/a?b=c d\n");
    launch_file_now(entry);
    EXPECT_EQ(wait_for_file(record), "1\n[https://example.org/a?b=c d]\n");
}

TEST_F(ShortcutLaunchRuns, TextAndDocumentsGoToTheOpener) {
    TempDir dir;
    for (const std::string& target :
         {executable(dir, "notes-exec.txt", "plain\n"), dir.write("paper.pdf", "%PDF-1.4\n")}) {
        // Each target has its own record, so the second wait cannot be met by the first launch.
        // The execute bit on the plain text file does not make it run.
        const std::string record = dir / ("opened-" + std::filesystem::path(target).filename().string());
        home.recorder("bin/xdg-open", record);
        launch_file_now(target);
        EXPECT_EQ(wait_for_file(record), "1\n[" + target + "]\n");
    }
}

}  // namespace
}  // namespace tovimar
