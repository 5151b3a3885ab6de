/*
 * Checks the context menu schemes held in the settings: a system one at index 0 and a custom one
 * at index 1 by default. Syncing brings the custom scheme in line with the item catalogue while
 * keeping the user's order and visibility. The repair on load also adds absent schemes and turns
 * translated texts back into English keys. Lookup, swapping and the popup list then work on the
 * repaired schemes. Both repairs return whether they made a change that counts, so a second run
 * returns false.
 */
#include "data/menu_schemes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/app_settings.h"
#include "data/settings_test_support.h"

namespace tovimar {
namespace {

using Tag = MenuItemKind::Tag;

// Separators carry no label, and the catalogue does not know their ids, so a sync has to keep them
// as the user's own.
MenuItem separator(const std::string& id, bool visible = true) {
    return {id, "", {Tag::Separator, {}}, visible, "", "", MenuItemScope::Universal};
}

std::vector<std::string> ids_of(const std::vector<MenuItem>& items) {
    std::vector<std::string> ids;
    for (const MenuItem& item : items) ids.push_back(item.id);
    return ids;
}

size_t visible_count(const std::vector<MenuItem>& items) {
    return static_cast<size_t>(std::ranges::count(items, true, &MenuItem::visible));
}

// Starts from default settings, where index 1 is the custom scheme, so the system scheme stays
// intact.
AppSettings with_custom_items(std::vector<MenuItem> items) {
    AppSettings settings;
    settings.menu_schemes[1].items = std::move(items);
    return settings;
}

class MenuSchemes : public testing::SettingsFolder {};

TEST_F(MenuSchemes, CatalogueAndSystemItems) {
    const auto& catalogue = menu_item_catalogue();
    // These counts change with the catalogue; other tests here rely on 53 and 22 as well.
    ASSERT_EQ(catalogue.size(), 53u);
    EXPECT_EQ(visible_count(catalogue), 22u);
    EXPECT_EQ(catalogue.front().id, "open");
    EXPECT_EQ(catalogue.back().id, "layout-toggle-right");
    const auto new_folder = std::ranges::find(catalogue, "new-folder", &MenuItem::id);
    EXPECT_EQ(new_folder->kind, MenuItemKind::shell_verb("NewFolder"));
    EXPECT_EQ(new_folder->scope, MenuItemScope::Blank);
    EXPECT_EQ(system_menu_items().size(), 14u);
    EXPECT_EQ(visible_count(system_menu_items()), 14u);
    const auto schemes = default_menu_schemes();
    ASSERT_EQ(schemes.size(), 2u);
    EXPECT_EQ(schemes[0].id, "system");
    EXPECT_TRUE(schemes[0].is_system);
    EXPECT_EQ(schemes[1].name, "Custom (basic)");
    // The custom scheme starts as the whole catalogue, including the 31 items that are hidden by
    // default.
    EXPECT_EQ(schemes[1].items, catalogue);
}

TEST_F(MenuSchemes, FileWithoutSchemesLoadsTheDefaults) {
    write_settings(R"({"language": "en"})");
    const AppSettings settings = load_app_settings();
    ASSERT_EQ(settings.menu_schemes, default_menu_schemes());
    const MenuScheme* custom = custom_menu_scheme(settings);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->items.size(), 53u);
    EXPECT_EQ(visible_count(custom->items), 22u);
}

TEST_F(MenuSchemes, OldCustomSchemeGetsTheArchiveItemsBeforeRename) {
    std::vector<MenuItem> items;
    for (const MenuItem& item : menu_item_catalogue()) {
        if (item.id != "compress" && item.id != "extract" && item.id != "open-powershell") {
            items.push_back(item);
        }
    }
    // The swap puts "open-with" first and the next line hides the third item, so a sync that
    // rebuilt the list from the catalogue would be caught.
    std::swap(items[0], items[1]);
    items[2].visible = false;
    AppSettings settings = with_custom_items(items);
    EXPECT_TRUE(sync_custom_menu_scheme(settings));
    const auto& synced = settings.menu_schemes[1].items;
    const auto ids = ids_of(synced);
    const auto rename = std::ranges::find(ids, "rename");
    // Guards the range below, since rename - 3 must not point before the start of the vector.
    ASSERT_GE(rename - ids.begin(), 3);
    EXPECT_EQ(std::vector<std::string>(rename - 3, rename),
              (std::vector<std::string>{"compress", "extract", "open-powershell"}));
    EXPECT_EQ(ids[0], "open-with") << "the user's order stays";
    EXPECT_FALSE(synced[2].visible) << "and the user's visibility";
    EXPECT_EQ(synced.size(), 53u);
    // Nothing is left to repair, so the second sync reports no change.
    EXPECT_FALSE(sync_custom_menu_scheme(settings));
}

TEST_F(MenuSchemes, SyncRepairsFieldsAndDropsGroupHeaders) {
    std::vector<MenuItem> items = menu_item_catalogue();
    // Kind and scope belong to the catalogue and are restored, while visibility belongs to the
    // user and stays false. The inserted group header is removed, and the separator remains even
    // though it is hidden.
    items[1].kind = MenuItemKind::shell_verb("OpenAs");
    items[1].visible = false;
    items[3].scope = MenuItemScope::Blank;
    items.insert(items.begin() + 5, MenuItem{"hdr", "Header", {Tag::GroupHeader, {}}});
    items.push_back(separator("sep-user", false));
    AppSettings settings = with_custom_items(items);
    EXPECT_TRUE(sync_custom_menu_scheme(settings));
    std::vector<MenuItem> expected = menu_item_catalogue();
    expected[1].visible = false;
    expected.push_back(separator("sep-user", false));
    EXPECT_EQ(settings.menu_schemes[1].items, expected);
}

TEST_F(MenuSchemes, SeparatorsOnlySchemeGetsTheCatalogueAppended) {
    AppSettings settings = with_custom_items({separator("s1"), separator("s2")});
    EXPECT_TRUE(sync_custom_menu_scheme(settings));
    const auto& items = settings.menu_schemes[1].items;
    // No catalogue item is present, so all 53 follow the two separators: 2 + 53 = 55.
    ASSERT_EQ(items.size(), 55u);
    EXPECT_EQ(ids_of(items)[0], "s1");
    EXPECT_EQ(std::vector<MenuItem>(items.begin() + 2, items.end()), menu_item_catalogue());
}

TEST_F(MenuSchemes, OnlyTheSystemSchemeStoredGetsTheCustomOne) {
    // The stored choice "system" survives only if the system menu is in use; otherwise the added
    // custom scheme becomes the active one.
    for (const bool use_system_menu : {false, true}) {
        AppSettings settings;
        settings.menu_schemes = {default_menu_schemes()[0]};
        settings.active_menu_scheme = "system";
        settings.use_system_menu = use_system_menu;
        EXPECT_TRUE(repair_menu_schemes_on_load(settings));
        EXPECT_EQ(settings.menu_schemes, default_menu_schemes());
        EXPECT_EQ(settings.active_menu_scheme, use_system_menu ? "system" : "custom-default");
    }
}

TEST_F(MenuSchemes, LoadRepairFillsTheSystemSchemeWithoutCountingIt) {
    AppSettings empty;
    empty.menu_schemes.clear();
    // False although the schemes were filled in: the result does not count this kind of repair.
    // The same holds below for an absent system scheme and for one without items.
    EXPECT_FALSE(repair_menu_schemes_on_load(empty));
    EXPECT_EQ(empty.menu_schemes, default_menu_schemes());

    AppSettings no_system;
    no_system.menu_schemes = {default_menu_schemes()[1]};
    EXPECT_FALSE(repair_menu_schemes_on_load(no_system));
    EXPECT_EQ(no_system.menu_schemes, default_menu_schemes());

    AppSettings hollow;
    hollow.menu_schemes[0].items.clear();
    EXPECT_FALSE(repair_menu_schemes_on_load(hollow));
    EXPECT_EQ(hollow.menu_schemes, default_menu_schemes());
}

TEST_F(MenuSchemes, TextsStoredInAnotherLanguageBecomeEnglishKeys) {
    AppSettings settings;
    auto& custom = settings.menu_schemes[1];
    const auto copy = std::ranges::find(custom.items, "copy", &MenuItem::id);
    copy->label = "Kopieren";
    copy->visible = false;
    // Scheme names, labels and descriptions are repaired alike, in the system scheme too, and from
    // several languages within one settings object.
    settings.menu_schemes[0].name = "Systemmenü";
    settings.menu_schemes[0].items[4].label = "コピー";  // sys-copy
    settings.menu_schemes[0].items[2].description = "Menütrenner";
    settings.menu_schemes[0].items[6].description = "菜单分割线";
    settings.menu_schemes[0].items[9].description = "my own note";

    MenuScheme mine{"mine", "Benutzerdefiniert (einfach)", false, {}};
    MenuItem send = *std::ranges::find(menu_item_catalogue(), "send-to-apps", &MenuItem::id);
    send.label = "An Apps senden";
    MenuItem paste = *std::ranges::find(menu_item_catalogue(), "paste", &MenuItem::id);
    paste.label = "Paste here";
    paste.description = "Einfügen";
    // "Kopieren" is a known translation of "Copy", but texts are matched through the item's id,
    // and this id has no catalogue entry to compare with.
    mine.items = {send, paste, MenuItem{"x-unknown", "Kopieren", {Tag::Copy, {}}}};
    settings.menu_schemes.push_back(mine);

    EXPECT_TRUE(repair_menu_schemes_on_load(settings));
    EXPECT_EQ(copy->label, "Copy");
    EXPECT_FALSE(copy->visible);
    const auto& system = settings.menu_schemes[0];
    EXPECT_EQ(system.name, "System menu");
    EXPECT_EQ(system.items[4].label, "Copy");
    EXPECT_EQ(system.items[2].description, "menu separator");
    EXPECT_EQ(system.items[6].description, "menu separator");
    EXPECT_EQ(system.items[9].description, "my own note") << "not a translation";
    const auto& repaired = settings.menu_schemes[2];
    EXPECT_EQ(repaired.name, "Custom (basic)");
    // The translation belongs to the older key "Send to Apps", yet the result is the label the
    // catalogue uses now.
    EXPECT_EQ(repaired.items[0].label, "Send to Quick Launch");
    EXPECT_EQ(repaired.items[1].label, "Paste here") << "not a translation";
    // Label and description are judged separately: the user's own label stays while the translated
    // description of the same item is replaced.
    EXPECT_EQ(repaired.items[1].description, "Paste files from clipboard");
    EXPECT_EQ(repaired.items[2].label, "Kopieren") << "an id found nowhere is left alone";
    EXPECT_FALSE(repair_menu_schemes_on_load(settings));
}

// The program's own table: every filled translation of these texts is recognised.
TEST(MenuSchemesRealTable, EveryStoredTranslationBecomesTheEnglishKey) {
    // Where a text of each key is stored, and what it is repaired to.
    const auto stored_text = [](AppSettings& settings, const std::string& key) -> std::string* {
        auto& system = settings.menu_schemes[0];
        auto& mine = settings.menu_schemes[2];
        if (key == "Copy") return &system.items[4].label;
        if (key == "System menu") return &system.name;
        if (key == "menu separator") return &system.items[2].description;
        if (key == "Custom (basic)") return &mine.name;
        if (key == "Send to Apps") return &mine.items[0].label;
        // Null tells the loop below to pass over rows whose key has no place in these schemes.
        return nullptr;
    };
    const auto repaired_text = [](const std::string& key) {
        // The one key that is not repaired to itself, because the item has since been given
        // another label.
        return key == "Send to Apps" ? std::string("Send to Quick Launch") : key;
    };
    const MenuItem send = *std::ranges::find(menu_item_catalogue(), "send-to-apps", &MenuItem::id);
    AppSettings base;
    // The added scheme lands at index 2, where stored_text looks for it.
    base.menu_schemes.push_back(MenuScheme{"mine", "Mine", false, {send}});
    for (const TranslationRow& row : builtin_translation_rows()) {
        const std::string key(row[0]);
        // Column 0 holds the English key, so translations start at 1.
        for (size_t column = 1; column < row.size(); ++column) {
            // A fresh copy for each translation keeps one repair from hiding the failure of
            // another.
            AppSettings settings = base;
            std::string* text = stored_text(settings, key);
            // An empty cell or one equal to the English key leaves nothing to repair, and the
            // expected true below would not hold.
            if (!text || row[column].empty() || row[column] == row[0]) continue;
            SCOPED_TRACE(key + " / " + std::string(row[column]));
            *text = row[column];
            AppSettings expected = base;
            *stored_text(expected, key) = repaired_text(key);
            EXPECT_TRUE(repair_menu_schemes_on_load(settings));
            // Comparing all schemes also shows that no text besides the planted one was touched.
            EXPECT_EQ(settings.menu_schemes, expected.menu_schemes);
        }
    }
}

TEST_F(MenuSchemes, VisibleCustomItemsKeepSeparatorsAndDropHiddenItems) {
    AppSettings settings = with_custom_items({
        MenuItem{"open", "Open", {Tag::Open, {}}, false},
        separator("s1", false),
        MenuItem{"hdr", "Header", {Tag::GroupHeader, {}}},
        MenuItem{"copy", "Copy", {Tag::Copy, {}}},
    });
    // Separators ignore the visible flag, so "s1" stays, while the hidden "open" goes. The header
    // goes as well, although it is visible.
    EXPECT_EQ(ids_of(visible_custom_menu_items(settings)),
              (std::vector<std::string>{"s1", "copy"}));
    // With only the system scheme left there is no custom one: the lookup gives null and the item
    // list is empty instead of falling back to system items.
    settings.menu_schemes = {default_menu_schemes()[0]};
    EXPECT_EQ(custom_menu_scheme(settings), nullptr);
    EXPECT_TRUE(visible_custom_menu_items(settings).empty());
}

TEST_F(MenuSchemes, CustomSchemeIsFoundByIdElseFirstNonSystem) {
    AppSettings settings;
    settings.menu_schemes = {default_menu_schemes()[0], MenuScheme{"other", "Other"},
                             MenuScheme{"custom-default", "Custom (basic)"}};
    // The id wins over position, since "other" comes first in the list. Once the last scheme is
    // popped, the first non-system scheme takes over.
    EXPECT_EQ(custom_menu_scheme(settings)->id, "custom-default");
    settings.menu_schemes.pop_back();
    EXPECT_EQ(custom_menu_scheme_mut(settings)->id, "other");
}

TEST_F(MenuSchemes, SwapsPastEitherEndAreRefused) {
    AppSettings settings;
    const auto& items = settings.menu_schemes[1].items;
    // A copy, whereas items is a reference that shows later swaps.
    const std::vector<MenuItem> before = items;
    EXPECT_FALSE(swap_menu_item(settings, "open", -1));
    EXPECT_FALSE(swap_menu_item(settings, "layout-toggle-right", +1));
    EXPECT_FALSE(swap_menu_item(settings, "no-such-item", +1));
    EXPECT_EQ(items, before);
    // "cut" sits at index 2, so a step of -1 exchanges it with "open-with" at index 1.
    EXPECT_TRUE(swap_menu_item(settings, "cut", -1));
    EXPECT_EQ(ids_of(items)[1], "cut");
    EXPECT_EQ(ids_of(items)[2], "open-with");
    // This destroys the scheme that items refers to, so items must not be read from here on.
    // "sys-cut" exists in the system scheme, which swapping must leave alone.
    settings.menu_schemes.pop_back();
    EXPECT_FALSE(swap_menu_item(settings, "sys-cut", -1)) << "no custom scheme";
}

TEST_F(MenuSchemes, PopupEntriesForAFolderMenu) {
    const std::vector<MenuItem> items{
        MenuItem{"open", "Open", {Tag::Open, {}}},
        MenuItem{"hidden", "Hidden", MenuItemKind::shell_verb("x"), false},
        MenuItem{"extract", "Extract", MenuItemKind::shell_verb("extractarchive"), true, "", "",
                 MenuItemScope::File},
        separator("s1"),
        MenuItem{"copy", "Copy", {Tag::Copy, {}}},
        MenuItem{"new-folder", "New folder", MenuItemKind::shell_verb("NewFolder"), true, "", "",
                 MenuItemScope::Blank},
        separator("s2", false),
    };
    using K = MenuPopupEntry::Kind;
    // Seven items shrink to three entries. The hidden item, the File-scoped "extract", "copy" and
    // the hidden separator at the end produce none. The last field carries the verb name for shell
    // verbs and is empty for the other kinds.
    const std::vector<MenuPopupEntry> expected{
        {K::Open, "open", "Open", ""},
        {K::Separator, "s1", "", ""},
        {K::ShellVerb, "new-folder", "New folder", "NewFolder"},
    };
    EXPECT_EQ(menu_scheme_popup_entries(items), expected);
}

TEST_F(MenuSchemes, JsonFormOfItemsAndSchemes) {
    const MenuItem verb{
        "new-folder", "New folder",        MenuItemKind::shell_verb("NewFolder"), false, "new",
        "d",          MenuItemScope::Blank};
    const Json json = json_of(verb);
    // The comparison is textual, so it also fixes the order of the keys. A shell verb is written
    // as an object with its name, since it has data to carry; a kind without data, like "cut"
    // below, is a plain string.
    EXPECT_EQ(
        json.dump(),
        R"({"id":"new-folder","label":"New folder","kind":{"shell_verb":{"name":"NewFolder"}},)"
        R"("visible":false,"group":"new","description":"d","scope":"blank"})");
    EXPECT_EQ(*json_as<MenuItem>(json), verb);

    const auto minimal = json_as<MenuItem>(Json::parse(R"({"kind":"cut","label":"L","id":"i"})"));
    ASSERT_TRUE(minimal);
    // Fields that are absent take defaults: visible, no group or description, and universal scope.
    // Key order in the input does not matter.
    EXPECT_EQ(*minimal,
              (MenuItem{"i", "L", {Tag::Cut, {}}, true, "", "", MenuItemScope::Universal}));

    // Each text breaks one rule: a shell verb without its object or without a name, a kind in the
    // wrong case, an object for a kind without data, an unknown scope, a missing label, and a
    // string where a boolean belongs.
    const char* bad[] = {
        R"({"id":"i","label":"L","kind":"shell_verb"})",
        R"({"id":"i","label":"L","kind":"Open"})",
        R"({"id":"i","label":"L","kind":{"shell_verb":{}}})",
        R"({"id":"i","label":"L","kind":{"open":{}}})",
        R"({"id":"i","label":"L","kind":"open","scope":"everywhere"})",
        R"({"id":"i","kind":"open"})",
        R"({"id":"i","label":"L","kind":"open","visible":"yes"})",
    };
    for (const char* text : bad) EXPECT_FALSE(json_as<MenuItem>(Json::parse(text))) << text;

    const auto scheme = json_as<MenuScheme>(Json::parse(R"({"name":"N","id":"s"})"));
    ASSERT_TRUE(scheme);
    EXPECT_EQ(*scheme, (MenuScheme{"s", "N", false, {}}));
    // A scheme may leave out its items and system flag, but not its name.
    EXPECT_FALSE(json_as<MenuScheme>(Json::parse(R"({"id":"s"})")));
}

}  // namespace
}  // namespace tovimar
