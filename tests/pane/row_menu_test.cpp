/*
 * Builds menu entries from configured items and checks which survive, in what order and as which
 * kind. Row menus take the items, the clicked path, its folder flag and a lister that finds
 * programs for a file; background menus take the items alone. Most tests reduce the result to ids
 * and dashes through one helper, then look into single entries for the data that a special kind
 * carries. Only the compress test needs real files, because its target depends on what is already
 * on disk.
 */
#include "pane/row_menu.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/app_settings.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;
using EntryKind = PaneMenuEntry::Kind;
using Tag = MenuItemKind::Tag;

// The id doubles as the second field, so a test can name an item once. The defaults describe a
// visible Open item for files and folders.
MenuItem item(std::string id, std::string group, MenuItemKind kind = {Tag::Open, {}},
              MenuItemScope scope = MenuItemScope::FileAndFolder, bool visible = true) {
    return {id, id, std::move(kind), visible, std::move(group), "", scope};
}
MenuItem separator() { return item("sep", "", {Tag::Separator, {}}); }

// "id" per entry, "-" for a separator.
std::vector<std::string> shape(const std::vector<PaneMenuEntry>& entries) {
    std::vector<std::string> out;
    for (const PaneMenuEntry& entry : entries) {
        // Decides by the entry's kind and not by its id, so separators the menu adds itself also
        // print as "-".
        out.push_back(entry.kind == EntryKind::separator ? "-" : entry.item.id);
    }
    return out;
}

// For tests where no program can open the file; an empty answer leaves an open-with item as a
// plain entry.
const HandlerLister kNoHandlers = [](const std::string&) { return std::vector<OpenWithHandler>{}; };

TEST(RowMenu, DuplicatesBlankItemsSeparatorsAndAutomaticGroups) {
    struct Case {
        const char* name;
        std::vector<MenuItem> items;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"first id wins, own separators kept side by side",
         {item("a", "g1"), item("a", "g2"), separator(), separator(), item("b", "g2")},
         {"a", "-", "-", "b"}},
        {"a separator between groups when the list has none",
         {item("a", "g1"), item("b", "g1"), item("c", "g2"), item("d", "")},
         {"a", "b", "-", "c", "d"}},
        {"hidden, blank-scope and send-to-places left out",
         {item("a", "g1"), item("hidden", "g1", {Tag::Open, {}}, MenuItemScope::File, false),
          item("paste", "g2", {Tag::Paste, {}}, MenuItemScope::Blank),
          item("send-to-places", "g3", MenuItemKind::shell_verb("sendtoplaces")), item("b", "g1")},
         {"a", "b"}},
        {"no items: Rename alone", {}, {"rename"}},
    };
    // Each case runs on a plain file that no handler claims, so the differences come from the
    // items alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shape(row_menu_entries({c.items, "/tmp/x.txt", false}, kNoHandlers)), c.expected);
    }
}

TEST(RowMenu, DefaultSchemeSeparatesClipboardFromModify) {
    const std::vector<MenuItem> items = visible_custom_menu_items(default_app_settings());
    const std::vector<std::string> ids =
        shape(row_menu_entries({items, "/tmp/x.txt", false}, kNoHandlers));
    const auto copy = std::find(ids.begin(), ids.end(), "copy");
    ASSERT_NE(copy, ids.end());
    // Guards the two reads past "copy" below, which would run off the end if it stood last or next
    // to last.
    ASSERT_LT(copy + 2, ids.end());
    EXPECT_EQ(*(copy + 1), "-");
    EXPECT_EQ(*(copy + 2), "delete");
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "paste"), 0);  // the background's item
}

TEST(RowMenu, ExtractOnlyOnArchiveFiles) {
    const std::vector<MenuItem> items{item("extract", "", MenuItemKind::shell_verb("extractarchive"))};
    const struct {
        const char* path;
        bool is_dir;
        bool shown;
    } cases[] = {{"/t/a.ZIP", false, true},   {"/t/a.tar", false, true}, {"/t/a.txt", false, false},
                 {"/t/photos.zip", true, false}, {"/t/noext", false, false}};
    for (const auto& c : cases) {
        const auto entries = row_menu_entries({items, c.path, c.is_dir}, kNoHandlers);
        ASSERT_EQ(entries.size(), c.shown ? 1u : 0u) << c.path;
        // Entry 0 exists only in the shown cases; the size check above stops the test before it
        // could be read from an empty list.
        if (c.shown) {
            EXPECT_EQ(entries[0].kind, EntryKind::extract);
            // The stem drops the folder and the suffix: "/t/a.ZIP" and "/t/a.tar" both give "a".
            EXPECT_EQ(entries[0].stem, "a");
        }
    }
}

TEST(RowMenu, CompressTargetIsTheNextFreeArchiveBesideTheEntry) {
    TempDir dir;
    std::filesystem::create_directory(dir / "photos");
    const std::vector<MenuItem> items{item("compress", "", MenuItemKind::shell_verb("compress"))};
    // Builds the menu anew on each call, so the second call sees the file written in between. It
    // returns a value, which rules out the ASSERT macros inside it; at(0) throws on an empty menu
    // instead.
    const auto target = [&] {
        const auto entries = row_menu_entries({items, dir / "photos", true}, kNoHandlers);
        EXPECT_EQ(entries.at(0).kind, EntryKind::compress);
        EXPECT_EQ(entries.at(0).stem, "photos");
        return entries.at(0).compress_target;
    };
    EXPECT_EQ(target(), dir / "photos.zip");
    // An empty file is enough to take the name, since the name only has to exist. The next target
    // then gets " (1)" before the suffix.
    dir.write("photos.zip", "");
    EXPECT_EQ(target(), dir / "photos (1).zip");
}

TEST(RowMenu, OpenWithSubmenuOnFilesFallsThroughWhenEmpty) {
    const std::vector<MenuItem> items{item("open-with", "", MenuItemKind::shell_verb("openas"))};
    const std::vector<OpenWithHandler> found{{"Editor", "ed.desktop", "", true}};
    std::vector<std::string> asked;
    // Records each path it is asked for, so the test can check when the lookup happens as well as
    // what it yields.
    const HandlerLister lister = [&](const std::string& path) {
        asked.push_back(path);
        return path.ends_with(".txt") ? found : std::vector<OpenWithHandler>{};
    };
    const auto file = row_menu_entries({items, "/t/a.txt", false}, lister);
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].kind, EntryKind::open_with);
    EXPECT_EQ(file[0].handlers, found);

    // Two ways to the same plain entry: a file with no handlers, and a folder, for which the
    // lister is not consulted.
    for (const auto& [path, is_dir] : {std::pair{"/t/a.bin", false}, std::pair{"/t/dir", true}}) {
        const auto plain = row_menu_entries({items, path, is_dir}, lister);
        ASSERT_EQ(plain.size(), 1u) << path;
        EXPECT_EQ(plain[0].kind, EntryKind::item) << path;  // runs "openas"
        EXPECT_EQ(plain[0].item.kind.verb, "openas");
    }
    // Exact equality also pins one lookup per file menu, in call order.
    EXPECT_EQ(asked, (std::vector<std::string>{"/t/a.txt", "/t/a.bin"}));  // never for a folder
}

TEST(BackgroundMenu, BlankAndUniversalItemsOnlyOthersDisabled) {
    const std::vector<MenuItem> items{
        item("open", "", {Tag::Open, {}}, MenuItemScope::FileAndFolder),
        item("paste", "", {Tag::Paste, {}}, MenuItemScope::Blank),
        separator(),
        item("new-folder", "", MenuItemKind::shell_verb("NewFolder"), MenuItemScope::Blank),
        item("rename", "", {Tag::Rename, {}}, MenuItemScope::Universal),
        item("hidden", "", MenuItemKind::shell_verb("refresh"), MenuItemScope::Blank, false),
    };
    const auto entries = background_menu_entries(items);
    ASSERT_EQ(shape(entries), (std::vector<std::string>{"paste", "-", "new-folder", "rename"}));
    EXPECT_EQ(entries[0].kind, EntryKind::item);
    EXPECT_EQ(entries[2].kind, EntryKind::item);
    // A Universal item stays visible on the background but cannot be chosen there, unlike the
    // Blank items before it. The separator takes index 1, so "rename" is at 3.
    EXPECT_EQ(entries[3].kind, EntryKind::disabled);
}

}  // namespace
}  // namespace tovimar
