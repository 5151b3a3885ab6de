/*
 * Checks the table of actions from both ends: names are looked up and turned into actions, and
 * actions are given handlers and dispatched. The first test walks every action, so adding or
 * removing one can change the counts it expects. Actions are plain enum values, so nothing is
 * carried along from the JSON they are built from. A dispatcher starts without handlers and
 * accepts one only for an action that has a listener.
 */
#include "commands/story_action.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/action_dispatcher.h"

namespace tovimar {
namespace {

TEST(StoryActionRegistry, NinetyThreeStoryNamesOfWhichNinetyOneHaveAListener) {
    std::set<std::string> names;
    int story = 0;
    int listened = 0;
    for (size_t i = 0; i < action_count; ++i) {
        const auto action = static_cast<Action>(i);
        const std::string name(action_name(action));
        names.insert(name);
        // Looking up a name must lead back to the same action, which fails if two actions share
        // one.
        EXPECT_EQ(find_action(name), action) << name;
        if (!is_story_action(action)) continue;
        ++story;
        // The bool counts as 0 or 1.
        listened += has_listener(action);
    }
    EXPECT_EQ(names.size(), action_count);
    EXPECT_EQ(story, 93);
    EXPECT_EQ(listened, 91);
    EXPECT_FALSE(has_listener(Action::ToggleDockToggleButton));
    EXPECT_FALSE(has_listener(Action::AddPanel));
    EXPECT_EQ(action_name(Action::DockToggleZoom), "dock::ToggleZoom");
    EXPECT_FALSE(is_story_action(Action::DockToggleZoom));
}

TEST(StoryActionRegistry, BuildFromAnyJsonValueIgnoresTheValue) {
    const Json values[] = {nullptr, 42, "text", Json::array(), Json::object()};
    // The value makes no difference in either direction: null and an object both build CopyFiles,
    // and neither lets AddPanel through.
    for (const Json& value : values) {
        const Result<Action> built = build_action("story::CopyFiles", value);
        ASSERT_TRUE(built) << value.dump();
        EXPECT_EQ(*built, Action::CopyFiles);

        const Result<Action> panel = build_action("story::AddPanel", value);
        ASSERT_FALSE(panel);
        EXPECT_EQ(panel.error().message, "story::AddPanel cannot be built from JSON");
    }
    EXPECT_FALSE(build_action("story::NoSuchThing", nullptr));
    // Lookup needs the full name with its "story::" prefix.
    EXPECT_EQ(find_action("CopyFiles"), std::nullopt);
}

TEST(StoryActionRegistry, EqualityIsByActionAndACopyIsAClone) {
    const Action tab = Action::SwitchTab1;
    const Action copy = tab;
    EXPECT_NE(Action::SwitchTab1, Action::SwitchTabAlt1);
    EXPECT_EQ(copy, tab);
    EXPECT_EQ(action_name(copy), "story::SwitchTab1");
}

TEST(StoryActionDispatcher, RunsTheRegisteredHandlerAndRefusesActionsWithoutListener) {
    ActionDispatcher dispatcher;
    int runs = 0;
    // Without a handler, dispatch reports false and does nothing.
    EXPECT_FALSE(dispatcher.dispatch(Action::CopyFiles));
    ASSERT_TRUE(dispatcher.set_handler(Action::CopyFiles, [&] { ++runs; }));
    EXPECT_TRUE(dispatcher.has_handler(Action::CopyFiles));
    EXPECT_TRUE(dispatcher.dispatch(Action::CopyFiles));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dispatcher.set_handler(Action::DockToggleZoom, [] {}));

    const Status refused = dispatcher.set_handler(Action::AddPanel, [&] { ++runs; });
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, "story::AddPanel has no listener");
    EXPECT_FALSE(dispatcher.dispatch(Action::AddPanel));
    // Still 1 from CopyFiles: the refused handler was not kept.
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tovimar
