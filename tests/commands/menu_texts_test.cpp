/*
 * Collects the texts of the palette and the menus and holds them against the translation table.
 * One test requires a table row for each English text, one that four languages never show the
 * English, and one that toolbar tooltips change with the language. The current language is a
 * process-wide column that texts are read under, so each test selects column 0 before it gathers
 * the English ones. A short list exempts names that are the same in translation.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/organize_menu.h"
#include "commands/palette_catalogue.h"
#include "data/menu_schemes.h"
#include "data/translation.h"
#include "pane/pane_menus.h"
#include "view/model/toolbar_model.h"

namespace tovimar {
namespace {

// Owns copies of both strings, so an entry stays valid after the menu lists it was built from are
// gone and the language has changed.
struct ShownText {
    std::string where;
    std::string text;
};

// Every text the palette and the menus show, in English, with where it is shown.
std::vector<ShownText> palette_and_menu_texts() {
    std::vector<ShownText> texts;
    const auto add = [&texts](std::string_view where, std::string_view text) {
        // Entries without a text, such as a menu item without a description, have nothing to
        // translate and are left out.
        if (!text.empty()) texts.push_back({std::string(where), std::string(text)});
    };
    for (const PaletteEntry& entry : palette_catalogue()) add("palette", entry.label);
    for (const OrganizeEntry& entry : organize_menu_entries()) add("organize menu", entry.label);
    for (const auto* items : {&menu_item_catalogue(), &system_menu_items()}) {
        for (const MenuItem& item : *items) {
            // A separator is a line without wording, so neither of its texts is collected.
            if (item.kind.tag == MenuItemKind::Tag::Separator) continue;
            add("context menu", item.label);
            add("context menu tooltip", item.description);
        }
    }
    const auto add_toolbar = [&](std::string_view menu, const std::vector<ToolbarMenuEntry>& all) {
        for (const ToolbarMenuEntry& entry : all) add(menu, entry.label);
    };
    add_toolbar("new menu", new_menu_entries());
    add_toolbar("sort menu", sort_menu_entries(std::nullopt));
    add_toolbar("layout menu", layout_menu_entries({}));
    add_toolbar("more menu", more_menu_tool_entries());
    for (const SortMenuEntry& entry : sort_menu_entries()) add("path bar sort menu", entry.label);
    for (const ViewMenuEntry& entry : view_menu_entries(true))
        add("path bar view menu", entry.label);
    return texts;
}

// Names that read the same in a language ("*": in every language).
bool reads_the_same(std::string_view code, std::string_view english) {
    struct Same {
        std::string_view code, english;
    };
    // Matches the whole text exactly: "Layout" is exempt in German only, and a longer text
    // containing it is not exempt at all.
    for (const Same& same : {Same{"*", "Yazi"}, Same{"*", "Remote / SFTP"}, Same{"de", "Layout"}}) {
        if ((same.code == "*" || same.code == code) && same.english == english) return true;
    }
    return false;
}

class MenuTexts : public ::testing::Test {
protected:
    // The column outlives the test, so it is set back to English for whichever test runs next.
    void TearDown() override { set_language_column(0); }
};

TEST_F(MenuTexts, EveryPaletteRowAndMenuEntryHasARowInTheTable) {
    set_language_column(0);
    std::set<std::string_view> keys;
    // The first cell of a row is the English text that serves as its key. The set holds views, so
    // it relies on the rows staying alive.
    for (const TranslationRow& row : builtin_translation_rows()) keys.insert(row[0]);
    const std::vector<ShownText> texts = palette_and_menu_texts();
    // Guards against an empty or shortened collection, with which the loop below would pass
    // without checking much.
    ASSERT_GE(texts.size(), 100u);
    for (const ShownText& shown : texts) {
        EXPECT_TRUE(keys.contains(shown.text)) << shown.where << ": \"" << shown.text << "\"";
    }
}

TEST_F(MenuTexts, ScriptsOtherThanLatinNeverShowTheEnglishText) {
    set_language_column(0);
    // Gathered before the language changes, because the English texts are the keys handed to tr
    // below.
    const std::vector<ShownText> texts = palette_and_menu_texts();
    for (std::string_view code : {"zh-CN", "zh-TW", "ja", "ko"}) {
        set_language_column(language_index(code));
        for (const ShownText& shown : texts) {
            if (reads_the_same(code, shown.text)) continue;
            // A result equal to the key counts as untranslated.
            EXPECT_NE(tr(shown.text), shown.text)
                << code << " " << shown.where << ": \"" << shown.text << "\"";
        }
    }
}

TEST_F(MenuTexts, ToolbarTooltipsFollowTheLanguage) {
    // The tooltips come translated, each with its shortcut.
    const auto tooltips = [] {
        // Built anew on each call, because the tooltips are made in the language current at that
        // moment.
        std::vector<std::string> all;
        // The wide and the narrow toolbar are both read, so a button present in both is listed
        // twice.
        for (const bool wide : {true, false}) {
            for (const ToolbarButtonSpec& button : toolbar_buttons(wide, false)) {
                if (!button.tooltip.empty()) all.push_back(button.tooltip);
            }
        }
        return all;
    };
    set_language_column(0);
    const std::vector<std::string> english = tooltips();
    ASSERT_GE(english.size(), 10u);
    // Column 0 is the English that the others are compared with, so the loop starts at 1.
    for (uint8_t column = 1; column < kLanguageCount; ++column) {
        set_language_column(column);
        const std::vector<std::string> shown = tooltips();
        // Tooltips are compared by position, so a different count would pair up unrelated buttons;
        // the test stops here in that case.
        ASSERT_EQ(shown.size(), english.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            if (reads_the_same(language_code(column), english[i])) continue;
            EXPECT_NE(shown[i], english[i]) << language_code(column) << ": \"" << english[i] << "\"";
        }
    }
}

}  // namespace
}  // namespace tovimar
