/*
 * Checks how a title is built from a format and a location, and how a repeated title is held back.
 */
#include "workspace/window_title.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(WindowTitle, Templates) {
    struct Case {
        bool chooser;
        const char* format;
        const char* expected;
    };
    // Chooser mode ignores the format, a blank format leaves just the application name, and an
    // unknown placeholder such as {other} stays as written.
    for (const Case& c : {
             Case{false, "{app}: {cwd}", "Tovimar: /home/u/docs"},
             Case{false, "   ", "Tovimar"},
             Case{false, "", "Tovimar"},
             Case{true, "{app}: {cwd}", "Tovimar [Chooser]"},
             Case{false, "  plain  ", "plain"},
             Case{false, "{name} - {other} {cwd}", "/home/u/docs - {other} /home/u/docs"},
             Case{false, "{cwd}{cwd}", "/home/u/docs/home/u/docs"},
         }) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(window_title(c.chooser, c.format, "/home/u/docs"), c.expected);
    }
}

TEST(WindowTitle, PlaceholderInsideTheLocationIsNotFilledAgain) {
    // An {app} that arrives with the location is still replaced, whereas a {cwd} inside it stays
    // literal.
    EXPECT_EQ(window_title(false, "{cwd}", "/tmp/{app}"), "/tmp/Tovimar");
    EXPECT_EQ(window_title(false, "{cwd}", "/tmp/{cwd}"), "/tmp/{cwd}");
}

TEST(WindowTitle, GivenOnlyWhenChanged) {
    std::string shown;
    EXPECT_TRUE(take_new_title(shown, "Tovimar"));
    // The first call stored the title in shown, so an equal one reports no change.
    EXPECT_FALSE(take_new_title(shown, "Tovimar"));
    EXPECT_TRUE(take_new_title(shown, "Tovimar: /"));
    EXPECT_EQ(shown, "Tovimar: /");
}

}  // namespace
}  // namespace tovimar
