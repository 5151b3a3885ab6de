/*
 * Sends keystrokes through dispatch_key with the built-in key map and checks three results
 * together: the action returned, what the handlers did, and the lines written to the app log. The
 * log is process-wide state, so the fixture resets it on both sides of a test and opens it in a
 * temporary folder. One action has a counting handler while others are matched without one. Where
 * a test sets a text handler, typed characters pass through it before a binding can run.
 */
#include "commands/key_dispatch.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "data/app_log.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::read_text;

class KeyDispatchLog : public ::testing::Test {
protected:
    void SetUp() override {
        reset_app_log_for_tests();
        open_app_log(dir / "logs", 0);
        // The lambda reaches next_file through the fixture, so dispatcher must not outlive it;
        // both are members and end together.
        ASSERT_TRUE(dispatcher.set_handler(Action::ArrowNextFile, [&] { ++next_file; }));
    }
    // Runs before the members are destroyed, so the log is let go while its folder in dir still
    // exists.
    void TearDown() override { reset_app_log_for_tests(); }

    // The messages of the key lines, tag included.
    std::vector<std::string> key_lines() const {
        // Reads the whole file on each call, so the result covers every key line since SetUp. The
        // path is dereferenced unchecked: the log must be open.
        const std::string text = read_text(*app_log_path());
        std::vector<std::string> lines;
        // Group 1 is the tag, group 2 the message. The pattern demands \r\n, so a line ending in a
        // bare \n would be missing from the result, as are lines with other tags.
        const std::regex line(R"(\[(key(?:\.action)?)\] ([^\r]*)\r\n)");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
             it != std::sregex_iterator(); ++it) {
            lines.push_back((*it)[1].str() + " " + (*it)[2].str());
        }
        return lines;
    }

    testing::TempDir dir;
    KeyMap map = build_key_map(builtin_key_hints());
    ActionDispatcher dispatcher;
    // Runs of the ArrowNextFile handler; tells an action that ran from one that was only logged.
    int next_file = 0;
};

TEST_F(KeyDispatchLog, OneKeyLineAndOneActionLinePerKeystroke) {
    const std::vector<std::string> pane = {"Workspace", "Pane"};
    // The three flags are ctrl, shift and alt, followed by the key, the typed character if there
    // is one, and the context path.
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "j"}, "j", pane}),
              Action::ArrowNextFile);
    EXPECT_EQ(next_file, 1);
    // A matched action without a handler is still matched and logged.
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "f2"}, std::nullopt, pane}),
              Action::RenameFile);
    // Key and character differ here: the base key is ";" with shift, the typed character ":". The
    // log line keeps both as they came in.
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, true, false, ";"}, ":", pane}),
              Action::WiredRunShellBlock);
    EXPECT_EQ(dispatch_key(
                  map, dispatcher,
                  {{true, false, false, "z"}, std::nullopt, {"Workspace", "Input"}, false, true}),
              std::nullopt);
    // The same j as in the first call, now with the trailing flags spelled out as false: it is
    // still logged, but gives no action and leaves next_file at 1.
    EXPECT_EQ(
        dispatch_key(map, dispatcher, {{false, false, false, "j"}, "j", pane, false, false, false}),
        std::nullopt);
    EXPECT_EQ(next_file, 1);
    // Five dispatches give ten lines, a key line directly followed by its action line. Comparing
    // the whole list also catches extra, missing or swapped lines.
    const std::vector<std::string> expected = {
        "key key=j char=Some(\"j\") ctrl=false shift=false alt=false ctx=[Workspace, Pane]",
        "key.action action=story::ArrowNextFile ctx=[Workspace, Pane]",
        "key key=f2 char=None ctrl=false shift=false alt=false ctx=[Workspace, Pane]",
        "key.action action=story::RenameFile ctx=[Workspace, Pane]",
        "key key=; char=Some(\":\") ctrl=false shift=true alt=false ctx=[Workspace, Pane]",
        "key.action action=story::WiredRunShellBlock ctx=[Workspace, Pane]",
        "key key=z char=None ctrl=true shift=false alt=false ctx=[Workspace, Input]",
        "key.action action=<none> ctx=[Workspace, Input]",
        "key key=j char=Some(\"j\") ctrl=false shift=false alt=false ctx=[Workspace, Pane]",
        "key.action action=<none> ctx=[Workspace, Pane]",
    };
    EXPECT_EQ(key_lines(), expected);
}

// Typing goes where the user types before any binding: a taken character runs no action, and
// chords, named keys and untaken characters reach their bindings as before.
TEST_F(KeyDispatchLog, TypedCharactersAreOfferedBeforeTheirBindings) {
    std::vector<std::string> offered;
    bool taking = true;
    // The return value decides: true takes the character and ends the dispatch without an action,
    // false lets the binding run. The view is copied into a string because it is read again after
    // the call.
    dispatcher.set_text_handler([&](std::string_view typed) {
        offered.emplace_back(typed);
        return taking;
    });
    const std::vector<std::string> pane = {"Workspace", "Pane"};
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "j"}, "j", pane}), std::nullopt);
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "q"}, "q", pane}), std::nullopt);
    // The handler gets the typed character "é", not the key name "e".
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "e"}, "\u00e9", pane}),
              std::nullopt);
    EXPECT_EQ(next_file, 0);
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "f2"}, std::nullopt, pane}),
              Action::RenameFile);
    // Ctrl makes this a chord, so its control character is not offered even though the event
    // carries one; the list below shows it missing.
    EXPECT_TRUE(dispatch_key(map, dispatcher, {{true, false, false, "a"}, "\x01", pane}));
    // Shift+Enter offers a line break; Enter and Ctrl+Shift+Enter offer nothing.
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, true, false, "enter"}, "\r", pane}),
              std::nullopt);
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "enter"}, "\r", pane}),
              Action::OpenSelected);
    dispatch_key(map, dispatcher, {{true, true, false, "enter"}, "\r", pane});
    EXPECT_EQ(offered, (std::vector<std::string>{"j", "q", "\u00e9", "\n"}));
    // The handler now declines, so the same j that gave nothing above reaches its binding.
    taking = false;
    EXPECT_EQ(dispatch_key(map, dispatcher, {{false, false, false, "j"}, "j", pane}),
              Action::ArrowNextFile);
    EXPECT_EQ(next_file, 1);
}

TEST_F(KeyDispatchLog, PasswordFocusMasksTheKeyButKeepsModifiersContextAndAction) {
    const std::vector<std::string> secret = {"Workspace", "Input"};
    // The flag after the context path marks password focus. It masks key and character of letters
    // and chords, while f2 is written in clear.
    dispatch_key(map, dispatcher, {{false, false, false, "w"}, "w", secret, true});
    // This chord types no character, yet char is masked as well, so the log line does not tell
    // whether there was one.
    dispatch_key(map, dispatcher, {{true, false, false, "u"}, std::nullopt, secret, true});
    dispatch_key(map, dispatcher, {{false, false, false, "f2"}, std::nullopt, secret, true});
    const std::vector<std::string> expected = {
        "key key=<masked> char=<masked> ctrl=false shift=false alt=false ctx=[Workspace, Input]",
        "key.action action=<none> ctx=[Workspace, Input]",
        "key key=<masked> char=<masked> ctrl=true shift=false alt=false ctx=[Workspace, Input]",
        "key.action action=<none> ctx=[Workspace, Input]",
        "key key=f2 char=None ctrl=false shift=false alt=false ctx=[Workspace, Input]",
        "key.action action=story::RenameFile ctx=[Workspace, Input]",
    };
    EXPECT_EQ(key_lines(), expected);
}

}  // namespace
}  // namespace tovimar
