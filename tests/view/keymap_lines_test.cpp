/*
 * Checks the rows of the key list, where an action's label stands beside its Windows key and its
 * Yazi key. The same list of key hints feeds both build_key_map and yazi_keys_by_command, and
 * keymap_lines joins the two results and filters them by group, scope and search text.
 */
#include "view/model/keymap_lines.h"

#include <gtest/gtest.h>

#include "data/translation.h"

namespace tovimar {
namespace {

class KeymapLines : public ::testing::Test {
protected:
    // The language column is global, so it is put back to 0 for the tests that follow.
    void TearDown() override { set_language_column(0); }

    std::vector<KeymapLine> lines(size_t group, size_t scope, std::string_view search) const {
        return keymap_lines(key_map, yazi, group, scope, search);
    }

    KeyMap key_map = build_key_map(builtin_key_hints());
    YaziKeysByCommand yazi = yazi_keys_by_command(builtin_key_hints());
};

TEST_F(KeymapLines, YaziOnlyInTheWindowsScopeHasNoWindowsKey) {
    // An action with no Windows key keeps its row in the Windows scope, with an empty string in
    // that column.
    const std::vector<KeymapLine> shown = lines(8, kKeymapScopeWindows, "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (KeymapLine{"Shell command", "", ";"}));
}

TEST_F(KeymapLines, TheYaziScopeDropsRowsWithoutAYaziCommandInEveryGroup) {
    // The range runs past the end of the table, where an index lists all rows as group 0 does.
    for (size_t group = 0; group < kKeymapGroups.size() + 2; ++group) {
        const std::vector<KeymapLine> both = lines(group, 0, "");
        const std::vector<KeymapLine> yazi_scope = lines(group, kKeymapScopeYazi, "");
        size_t without = 0;
        for (const KeymapLine& line : both) {
            // Each comparison gives a bool, so the sum grows by 1 for a row that has no Yazi
            // command.
            without += line.label == "Command palette" || line.label == "Delete permanently" ||
                       line.label == "Undo" || line.label == "Redo";
        }
        EXPECT_EQ(yazi_scope.size(), both.size() - without) << group;
    }
    EXPECT_EQ(lines(0, 0, "").size(), 22u);
    EXPECT_EQ(lines(42, 0, "").size(), 22u);  // past the end: all
    EXPECT_EQ(lines(4, kKeymapScopeYazi, "").size(), 2u);  // Files: rename, remove
}

TEST_F(KeymapLines, TheSearchMatchesTheEnglishLabelInAnyLanguage) {
    set_language_column(3);
    // COPY finds Copy because case is ignored, and the returned label is the English one although
    // column 3 is set.
    const std::vector<KeymapLine> shown = lines(0, kKeymapScopeYazi, "COPY");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (KeymapLine{"Copy", "Ctrl+C", "y"}));
    EXPECT_TRUE(lines(0, 0, "no such action").empty());
}

TEST_F(KeymapLines, UserHintsAndImportedBindingsChangeTheKeys) {
    // Order matters: Y comes before the built-in hints and so wins as the Yazi key for Copy, while
    // the Ctrl+B hint, added after them, leaves the built-in dot as the Yazi key and supplies the
    // Windows key.
    std::vector<KeyHint> hints = {{"Y", "yank", "copy"}};
    hints.insert(hints.end(), builtin_key_hints().begin(), builtin_key_hints().end());
    hints.push_back({"<C-b>", "hidden", "toggle hidden"});
    const KeyMap key_map = build_key_map(hints);
    const YaziKeysByCommand keys = yazi_keys_by_command(hints);
    EXPECT_EQ(keymap_lines(key_map, keys, 3, 0, "copy"),
              (std::vector<KeymapLine>{{"Copy", "Ctrl+C", "Y"}}));
    EXPECT_EQ(keymap_lines(key_map, keys, 7, 0, "hidden"),
              (std::vector<KeymapLine>{{"Toggle hidden", "Ctrl+B", "."}}));
}

}  // namespace
}  // namespace tovimar
