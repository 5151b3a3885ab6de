/*
 * Checks the table that sets the app's shortcuts beside Yazi's keys, and the lookups that fill it.
 * Yazi keys come from a list of hints in which the first entry for a command wins. App shortcuts
 * come from a key map in which the later binding wins, so the order of each list decides what is
 * shown.
 */
#include "settings/keymap_reference.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(KeymapReference, TwentyTwoRowsInTheirGroups) {
    const std::vector<KeymapReferenceRow> rows = keymap_reference_rows();
    ASSERT_EQ(rows.size(), 22u);
    EXPECT_EQ(rows.front().label, "Command palette");
    std::vector<std::string_view> yazi_only;
    std::vector<std::string_view> without_yazi;
    // Labels are gathered in row order, so the comparisons below also fix the order of the rows.
    for (const KeymapReferenceRow& row : rows) {
        if (row.group == "Yazi only") yazi_only.push_back(row.label);
        if (row.yazi.empty()) without_yazi.push_back(row.label);
    }
    EXPECT_EQ(yazi_only, std::vector<std::string_view>{"Shell command"});
    EXPECT_EQ(without_yazi, (std::vector<std::string_view>{"Command palette", "Delete permanently",
                                                           "Undo", "Redo"}));
}

TEST(KeymapReference, TheFirstHintOfACommandGivesItsKey) {
    const YaziKeysByCommand builtin = yazi_keys_by_command(builtin_key_hints());
    EXPECT_EQ(builtin.at("yank"), "y");
    // The flag is part of the lookup key, which keeps cut apart from plain yank.
    EXPECT_EQ(builtin.at("yank --cut"), "x");
    EXPECT_EQ(builtin.at("shell"), ";");
    EXPECT_FALSE(builtin.contains("undo --cut"));
    // The user's hints go before the built-in ones, so Y replaces y for yank. The spaces before
    // "yank --cut" are ignored when the command is matched.
    std::vector<KeyHint> hints = {{"<C-y>", "  yank --cut", ""}, {"Y", "yank", "copy"}};
    hints.insert(hints.end(), builtin_key_hints().begin(), builtin_key_hints().end());
    const YaziKeysByCommand user_first = yazi_keys_by_command(hints);
    EXPECT_EQ(user_first.at("yank"), "Y");
    EXPECT_EQ(user_first.at("yank --cut"), "<C-y>");
}

TEST(KeymapReference, TheLatestBindingInTheContextRanksFirst) {
    const KeyMap defaults = build_key_map({});
    const auto label = [](const KeyMap& map, Action action, KeyContext context) {
        const std::optional<Keystroke> stroke = first_ranked_binding(map, action, context);
        return stroke ? keystroke_label(*stroke) : std::string("none");
    };
    EXPECT_EQ(label(defaults, Action::ToggleSpotter, KeyContext::not_input), "Ctrl+Shift+O");
    EXPECT_EQ(label(defaults, Action::CopyFiles, KeyContext::not_input), "Ctrl+C");
    EXPECT_EQ(label(defaults, Action::WiredRunShell, KeyContext::not_input), ";");
    EXPECT_EQ(label(defaults, Action::ConfirmDangerYes, KeyContext::not_input), "none");

    // A binding made only for the input context is still returned when not_input is asked for.
    const KeyMap only_input({{"ctrl-k", Action::CopyFiles, KeyContext::input}});
    EXPECT_EQ(label(only_input, Action::CopyFiles, KeyContext::not_input), "Ctrl+K");
    // Both keys run the same command, and the later <C-k> is shown, not the first one.
    const KeyMap imported = build_key_map({{".", "hidden", ""}, {"<C-k>", "hidden", ""}});
    EXPECT_EQ(label(imported, Action::WiredToggleHidden, KeyContext::not_input), "Ctrl+K");
}

TEST(KeymapReference, KeystrokeLabels) {
    // The flags are ctrl, shift and alt, in that order. A bare letter stays lower case, while one
    // with modifiers is shown as a capital.
    const std::vector<std::pair<Keystroke, std::string>> cases = {
        {{true, true, false, "o"}, "Ctrl+Shift+O"}, {{false, false, false, "delete"}, "Delete"},
        {{false, false, false, "f2"}, "F2"},          {{false, false, false, "g"}, "g"},
        {{false, false, false, "escape"}, "Esc"},     {{false, true, false, "delete"}, "Shift+Delete"},
        {{false, false, true, "left"}, "Alt+Left"},   {{false, false, false, ";"}, ";"},
    };
    for (const auto& [stroke, text] : cases) EXPECT_EQ(keystroke_label(stroke), text);
}

}  // namespace
}  // namespace tovimar
