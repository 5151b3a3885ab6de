/*
 * Opens the "Open with" picker for a file, narrows it by typing and confirms, then checks that the
 * chosen application really ran with that file. Two recorder programs stand in for applications
 * and write down their arguments.
 */
#include <gtest/gtest.h>

#include "commands/opener_commands.h"
#include "command_fixture.h"
#include "support/desktop_home.h"

namespace tovimar {
namespace {

using testing::CommandFixture;
using testing::DesktopHome;
using testing::wait_for_file;

TEST(ApplicationPicker, EveryApplicationByNameAndTheChoiceOpensTheFile) {
    DesktopHome home;
    CommandFixture f;
    home.recorder("bin/first app", home.root / "first");
    home.recorder("bin/second", home.root / "second");
    // Blanks and both kinds of quotes would split or change the name if it passed through a shell
    // unescaped.
    const std::string file = f.dir.write("it's a \"b\" c.txt", "x");
    const std::vector<DesktopEntry> entries{{.id = "first.desktop", .name = "First"},
                                            {.id = "second.desktop", .name = "Second"}};
    home.root.write("data/applications/first.desktop",
                    "[Desktop Entry]\nType=Application\nName=First\nExec=\"" +
                        home.root / "bin/first app" + "\" %f\n");
    home.root.write("data/applications/second.desktop",
                    "[Desktop Entry]\nType=Application\nName=Second\nExec=second %F\n");

    open_application_picker(f.state, file, entries);
    ASSERT_TRUE(f.state.list_picker);
    EXPECT_EQ(f.state.list_picker->labels, (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(f.state.list_picker->title, "Open with: it's a \"b\" c.txt");

    // Leaves only "Second" in view, so confirming picks that entry and not the first of the full
    // list.
    f.state.picker_filter = "sec";
    confirm_picker(f.state);
    EXPECT_FALSE(f.state.list_picker);
    // One argument, holding the whole path unchanged.
    EXPECT_EQ(wait_for_file(home.root / "second"), "1\n[" + file + "]\n");
}

}  // namespace
}  // namespace tovimar
