/*
 * Checks the rows of the Keys page and the key profiles behind them. A row combines a label, the
 * shortcut from a key map and the Yazi key from a list of hints, and the filter picks rows by
 * label. The last test compares the key maps of the two profiles.
 */
#include "settings/keys_page_rows.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "commands/key_binding.h"
#include "data/translation.h"

namespace tovimar {
namespace {

std::vector<std::string_view> labels(const std::vector<KeysPageRow>& rows) {
    std::vector<std::string_view> out;
    for (const KeysPageRow& row : rows) out.push_back(row.label);
    return out;
}

// Returns a pointer into the given rows, or null if the label is missing. With a temporary list it
// may be used only within the same statement.
const KeysPageRow* row_of(const std::vector<KeysPageRow>& rows, std::string_view label) {
    const auto found = std::ranges::find(rows, label, &KeysPageRow::label);
    return found == rows.end() ? nullptr : &*found;
}

TEST(KeysPageRows, TheFilterLooksAtTheEnglishLabelsInAnyCaseUntrimmed) {
    const KeyMap keys = build_key_map({});
    // The language is shared state, so it is set back to 0 before the next checks.
    set_language_column(3);  // German shown, English searched
    EXPECT_EQ(labels(keys_page_rows(keys, {}, "COPY")), (std::vector<std::string_view>{"Copy"}));
    set_language_column(0);
    // The leading space has to match too, which limits the result to labels with a space before
    // "tab".
    EXPECT_EQ(labels(keys_page_rows(keys, {}, " tab")),
              (std::vector<std::string_view>{"New tab", "Close tab"}));
    EXPECT_EQ(keys_page_rows(keys, {}, "").size(), 22u);
    EXPECT_EQ(row_of(keys_page_rows(keys, {}, ""), "Command palette")->edit_id,
              "keyedit-Command-palette");
}

TEST(KeysPageRows, YaziKeysComeFromTheFirstHintOfACommandAndCutIsItsOwn) {
    const std::vector<KeyHint> hints{
        {"y", "yank", ""}, {"Y", "yank --something", ""}, {"x", "yank --cut", ""}};
    // An empty key map leaves the shortcut column blank, so the Yazi keys are tested by
    // themselves.
    const std::vector<KeysPageRow> rows = keys_page_rows(KeyMap{}, hints, "");
    EXPECT_EQ(row_of(rows, "Copy")->yazi, "y");
    EXPECT_EQ(row_of(rows, "Cut")->yazi, "x");
    EXPECT_EQ(row_of(rows, "Command palette")->yazi, "");  // no Yazi command
    EXPECT_EQ(row_of(rows, "Paste")->yazi, "");            // no hint names it
    EXPECT_EQ(row_of(rows, "Copy")->windows, "");          // nothing bound
    EXPECT_EQ(row_of(keys_page_rows(build_key_map({}), {}, ""), "Copy")->windows, "Ctrl+C");
}

TEST(KeyProfile, WindowsOnlyRegistersNoPrintableCharacterBindings) {
    const std::vector<KeyHint> imported{{"q", "quit", ""}};
    const KeyMap windows = build_key_map(imported, profile_has_yazi_keys("windows"));
    for (const KeyBinding& binding : windows.bindings()) {
        // A one-character key counts as printable unless Ctrl or Alt is held. Shift doesn't exempt
        // it, since a shifted key still types a character.
        const bool printable = binding.keystroke.key.size() == 1 && !binding.keystroke.ctrl &&
                               !binding.keystroke.alt;
        EXPECT_FALSE(printable) << binding.keystroke.key;
    }
    // The loop above would also pass on an empty map, so the map must be shown to hold bindings.
    EXPECT_FALSE(windows.bindings().empty());
    const KeyMap both = build_key_map(imported, profile_has_yazi_keys("windows_yazi"));
    EXPECT_GT(both.bindings().size(), windows.bindings().size());
    EXPECT_TRUE(std::ranges::any_of(both.bindings(), [](const KeyBinding& b) { return b.keystroke.key == "q"; }));
}

}  // namespace
}  // namespace tovimar
