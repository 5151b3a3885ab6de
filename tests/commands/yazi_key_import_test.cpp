/*
 * Checks how rows of a Yazi keymap become key bindings of the program. The key text is translated,
 * the run text is mapped to a command number, and each key goes to the first row that claims it;
 * fixed entries then fill keys that are still free. The earlier tests pass rows in memory, while
 * the last ones write keymap.toml files and resolve keystrokes through the finished key map. The
 * log is shared by the whole process, so tests that read it reset it before opening and again at
 * the end.
 */
#include "commands/yazi_key_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/key_map.h"
#include "data/app_log.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

// "key action" per binding, every one in "!Input".
std::vector<std::string> described(const std::vector<KeyBindingRow>& bindings) {
    std::vector<std::string> out;
    for (const KeyBindingRow& b : bindings) {
        // A wrong context fails the calling test, but the row is still added, so the comparison of
        // the whole list is reported too.
        EXPECT_EQ(b.context, KeyContext::not_input);
        out.push_back(b.keystroke + " " + std::string(action_name(b.action)));
    }
    return out;
}

// What the built-in rows yield, in the order the import returns it. Tests compare whole vectors,
// so a changed order fails just as a changed binding does.
const std::vector<std::string> from_builtin_rows = {"/ story::WiredFind",
                                                    "f story::WiredSearch",
                                                    "g story::WiredCd",
                                                    ". story::WiredToggleHidden",
                                                    "s story::WiredSort",
                                                    "v story::WiredToggleVisual",
                                                    "space story::WiredToggleSelect"};

// Puts the expected list in the order of the import: built-in rows, rows from the file, fixed
// entries. Callers pass a shorter fixed list when a row has taken one of those keys.
std::vector<std::string> with_builtin(const std::vector<std::string>& from_file,
                                      const std::vector<std::string>& fixed) {
    std::vector<std::string> out = from_builtin_rows;
    out.insert(out.end(), from_file.begin(), from_file.end());
    out.insert(out.end(), fixed.begin(), fixed.end());
    return out;
}

// The fixed entries that remain once the built-in rows hold their own keys. Together with the
// seven above they make the ten bindings expected without a user file.
const std::vector<std::string> fixed_three = {"ctrl-g story::WiredFind", "u story::NavBack",
                                              "i story::NavForward"};

TEST(YaziKeyImport, BuiltinRowsAloneGiveTheTenBindingsInOrder) {
    EXPECT_EQ(described(import_yazi_key_bindings(builtin_key_hints())),
              with_builtin({}, fixed_three));
}

TEST(YaziKeyImport, FileRowsAfterTheBuiltinRows) {
    // In this test file_rows come after the built-in rows, so a built-in claim wins: a file row
    // that puts cd on f adds nothing, and f keeps WiredSearch.
    struct Case {
        const char* name;
        std::vector<KeyHint> file_rows;
        std::vector<std::string> expected;
    };
    // A row can claim a key without binding it: after shell on b, the later search on b is ignored
    // and b stays unbound. A row whose command is dropped claims nothing, so search still gets Q
    // after quit, and "toggle hidden" still gets T after a bare toggle. The C-g row becomes ctrl-g
    // and pushes out the fixed ctrl-g entry, which leaves two fixed ones.
    const Case cases[] = {
        {"C-g in angle brackets replaces the fixed ctrl-g",
         {{"<C-g>", "search", ""}},
         with_builtin({"ctrl-g story::WiredSearch"}, {"u story::NavBack", "i story::NavForward"})},
        {"f was claimed by the built-in row", {{"f", "cd", ""}}, with_builtin({}, fixed_three)},
        {"b shell claims b without binding",
         {{"b", "shell", ""}, {"b", "search", ""}},
         with_builtin({}, fixed_three)},
        {"select --all is dropped before it claims w",
         {{"w", "select --all", ""}, {"w", "toggle_selection", ""}},
         with_builtin({"w story::WiredToggleSelect"}, fixed_three)},
        {"toggle without hidden claims nothing",
         {{"<Space>", "toggle", ""}, {"T", "toggle", ""}, {"T", "toggle hidden", ""}},
         with_builtin({"T story::WiredToggleHidden"}, fixed_three)},
        {"quit claims nothing",
         {{"Q", "quit", ""}, {"Q", "search", ""}},
         with_builtin({"Q story::WiredSearch"}, fixed_three)},
        {"two-key sequences are skipped",
         {{"g g", "search", ""}, {"[\"g\", \"g\"]", "search", ""}, {"['z', 'x']", "cd", ""}},
         with_builtin({}, fixed_three)},
        {"one modifier translated, case kept for one character",
         {{"A-X", "back", ""}, {"X", "forward", ""}, {"<C-S-x>", "search", ""}},
         with_builtin(
             {"alt-x story::NavBack", "X story::NavForward", "ctrl-s-x story::WiredSearch"},
             fixed_three)},
        {"z search comes after the default z",
         {{"z", "search", ""}, {"<Esc>", "hidden", ""}, {"'<Enter>'", "cd", ""}},
         with_builtin(
             {"z story::WiredSearch", "escape story::WiredToggleHidden", "enter story::WiredCd"},
             fixed_three)},
        {"visual_mode and focus_filter",
         {{"V", "visual_mode", ""}, {"<A-f>", "focus_filter", ""}, {"<S-Tab>", "back", ""}},
         with_builtin(
             {"V story::WiredToggleVisual", "alt-f story::WiredFind", "shift-tab story::NavBack"},
             fixed_three)},
        {"an empty key is dropped", {{"\"\"", "search", ""}}, with_builtin({}, fixed_three)},
    };
    for (const Case& c : cases) {
        // The order of this vector is the order of the claims, so the built-in rows have to go in
        // first.
        std::vector<KeyHint> rows = builtin_key_hints();
        rows.insert(rows.end(), c.file_rows.begin(), c.file_rows.end());
        EXPECT_EQ(described(import_yazi_key_bindings(rows)), c.expected) << c.name;
    }
}

TEST(YaziKeyImport, RowsWithoutBindingStillClaimTheirKey) {
    // Without the built-in rows the fixed entries show which keys the rows took.
    const std::vector<YaziKeyEntry> entries =
        collect_yazi_key_entries({{"s", "sort mtime --reverse", ""}, {"u", "quit", ""}});
    // The sort row took s with number 34, so no fixed entry for s follows. The quit row was
    // dropped and took nothing, so u still gets its fixed 14, the number of back.
    const std::vector<YaziKeyEntry> expected = {{"s", 34}, {"/", 21},    {"ctrl-g", 21}, {"f", 22},
                                                {"g", 23}, {".", 20},    {"u", 14},      {"i", 15},
                                                {"v", 25}, {"space", 26}};
    EXPECT_EQ(entries, expected);
}

TEST(YaziKeyImport, CommandNumbers) {
    struct Case {
        const char* run;
        int number;  // -1: dropped
    };
    // Arguments pick the variant: yank is 8 and with --cut 9, sort is 24 and with --reverse 34.
    // For arrow only the direction survives: previous, top and -1 all give 16, while 5 gives 17.
    // Some words need their argument, so bare create and bare toggle are dropped. Blanks around
    // the text are ignored but case counts, so "Search" is dropped.
    const Case cases[] = {
        {"shell", 0},
        {"shell --block 'ls'", 1},
        {"escape", 2},
        {"close", 3},
        {"leave", 4},
        {"enter", 5},
        {"open", 6},
        {"open --interactive", 7},
        {"yank", 8},
        {"yank --cut", 9},
        {"paste", 10},
        {"remove --permanently", 11},
        {"rename", 12},
        {"refresh", 13},
        {"back", 14},
        {"forward", 15},
        {"arrow previous", 16},
        {"arrow top", 16},
        {"arrow -1", 16},
        {"arrow 5", 17},
        {"tab_create", 18},
        {"create --tab", 18},
        {"create", -1},
        {"select_all", 19},
        {"hidden toggle", 20},
        {"toggle hidden", 20},
        {"toggle", -1},
        {"find", 21},
        {"filter --smart", 21},
        {"search fd", 22},
        {"cd ~", 23},
        {"sort mtime", 24},
        {"sort mtime --reverse", 34},
        {"visual", 25},
        {"visual_mode", 25},
        {"toggle_selection", 26},
        {"select", 26},
        {"select --all", -1},
        {"focus_filter", 27},
        {"unyank", 28},
        {"toggle_all", 29},
        {"toggle_all --state=on", 19},
        {"toggle_all --state=off", 30},
        {"find_arrow", 31},
        {"find_arrow --previous", 32},
        {"follow", 33},
        {"tasks", 36},
        {"tasks_show", 36},
        {"tasks:inspect", 36},
        {"spot", 37},
        {"  search  ", 22},
        {"Search", -1},
        {"quit", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        const std::optional<uint8_t> number = yazi_import_command(c.run);
        // The -1 marker selects the nullopt check and is not itself compared with the unsigned
        // result. Zero is a real number here, the one for plain shell, so it must not be taken for
        // a dropped command.
        if (c.number < 0) {
            EXPECT_EQ(number, std::nullopt) << c.run;
        } else {
            EXPECT_EQ(number, c.number) << c.run;
        }
    }
}

TEST(YaziKeyImport, KeyTexts) {
    // One row holds one key: texts naming several keys, such as "g g", are dropped, and so is a
    // modifier joined with a plus sign, as in "Ctrl+G".
    struct Case {
        const char* key;
        const char* translated;  // nullptr: dropped
    };
    // Wrapping is peeled off first: a one-element list around z gives z, and quotes around q give
    // q. A lone quote mark is a key itself, but an empty pair of quotes leaves nothing and is
    // dropped. A repeated ctrl collapses, so "C-C-g" is ctrl-g, while a second, different modifier
    // stays as written: "c-s-x" gives ctrl-s-x. A single character keeps its case only without a
    // modifier, so X stays X but A-X becomes alt-x. Function keys end at f12.
    const Case cases[] = {
        {"<C-g>", "ctrl-g"},
        {"C-C-g", "ctrl-g"},
        {"c-ctrl-g", "ctrl-g"},
        {"c-s-x", "ctrl-s-x"},
        {"<A-X>", "alt-x"},
        {"alt-1", "alt-1"},
        {"<S-Tab>", "shift-tab"},
        {"<Space>", "space"},
        {"Return", "enter"},
        {"<Esc>", "escape"},
        {"<BS>", "backspace"},
        {"<Tab>", "tab"},
        {"<Left>", "left"},
        {"/", "/"},
        {";", ";"},
        {"X", "X"},
        {"D", "D"},
        {"é", "é"},
        {"[\"z\"]", "z"},
        {"  'q'  ", "q"},
        {"F2", "f2"},
        {"<F12>", "f12"},
        {"<F13>", nullptr},
        {"<PageUp>", "pageup"},
        {"<PageDown>", "pagedown"},
        {"<Enter>", "enter"},
        {"<Backspace>", "backspace"},
        {"'", "'"},
        {"\"", "\""},
        {"<C-PageDown>", "ctrl-pagedown"},
        {"Ctrl+G", nullptr},
        {"g g", nullptr},
        {"g d", nullptr},
        {"u / Alt+Left / Backspace", nullptr},
        {"", nullptr},
        {"''", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> key = translate_yazi_key(c.key);
        if (c.translated) {
            EXPECT_EQ(key, std::string(c.translated)) << c.key;
        } else {
            EXPECT_EQ(key, std::nullopt) << c.key;
        }
    }
}

// A row of the user's file that binds nothing says so once in the log; built-in rows never do.
TEST(YaziKeyImport, FileRowWithoutCommandLeavesOneLogLine) {
    testing::TempDir logs;
    // An open log ignores later opens, so one left by an earlier test would keep this test's lines
    // out of its own folder.
    reset_app_log_for_tests();
    open_app_log(logs.path(), 0);
    // Stops the test if the log did not open, because the path is dereferenced below.
    ASSERT_TRUE(app_log_path());
    std::vector<KeyHint> rows = builtin_key_hints();
    rows.push_back({"z", "plugin zoxide-unknown", ""});
    // The key is a single double quote. It must bind like any other character and not be read as
    // the start of quoted text.
    rows.push_back({"\"", "search", ""});
    const std::vector<std::string> bindings = described(import_yazi_key_bindings(rows));
    EXPECT_NE(std::find(bindings.begin(), bindings.end(), "\" story::WiredSearch"), bindings.end());
    const std::string log = testing::read_text(*app_log_path());
    size_t count = 0;
    // Continuing from at + 1 finds each occurrence, so a row reported twice would give 2 and fail.
    for (size_t at = log.find("plugin zoxide-unknown"); at != std::string::npos;
         at = log.find("plugin zoxide-unknown", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u) << log;
    EXPECT_EQ(log.find("run=\"palette\""), std::string::npos) << "built-in rows stay quiet";
    reset_app_log_for_tests();
}

TEST(YaziKeyImport, KeymapFilesInBothLayoutsReachTheKeyMap) {
    struct Case {
        const char* layout;
        const char* text;
    };
    // Both texts bind C-g and D; the second spreads a row over several lines and has no commas
    // between its members. When run is a list, its first command decides, so D gets "hidden
    // toggle" and "x" has no effect. The g, h sequence is skipped, which leaves plain g with its
    // built-in cd.
    const Case cases[] = {
        {"one line",
         "[mgr]\n"
         "prepend_keymap = [\n"
         "  { on = \"<C-g>\", run = \"search\", desc = \"Search files\" },\n"
         "  { on = [ \"g\", \"h\" ], run = \"cd ~\", desc = \"Go home\" },\n"
         "  { on = \"D\", run = [ \"hidden toggle\", \"x\" ], desc = \"Hidden\" },\n"
         "]\n"},
        {"multi-line",
         "[mgr]\n"
         "prepend_keymap = [\n"
         "  {\n"
         "    on = \"<C-g>\"\n"
         "    run = \"search\"\n"
         "  },\n"
         "  {\n"
         "    on = \"D\"\n"
         "    run = [\"hidden toggle\", \"x\"]\n"
         "    desc = \"Hidden\"\n"
         "  },\n"
         "]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A new data folder for each layout, filled before load_key_map reads it, so neither
        // layout can see the other's file.
        testing::TempDataDir data;
        data.write("yazi/keymap.toml", c.text);
        const KeyMap map = load_key_map();
        EXPECT_TRUE(map.rejected().empty());
        EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-g"), {}), Action::WiredSearch);
        // Imported bindings hold only outside inputs. With "Input" in the context the row for
        // search does not apply, and ctrl-g resolves to WiredFind instead.
        EXPECT_EQ(map.resolve(*parse_keystroke("ctrl-g"), {"Input"}), Action::WiredFind);
        // The upper-case D of the file answers to the keystroke shift-d.
        EXPECT_EQ(map.resolve(*parse_keystroke("shift-d"), {}), Action::WiredToggleHidden);
        EXPECT_EQ(map.resolve(*parse_keystroke("g"), {}), Action::WiredCd);
    }
}

// keymap.toml files as Yazi users write them: the user's rows win over the program's for their
// keys, Yazi's key names bind, and the rows that cannot bind are listed once in the log.
TEST(YaziKeyImport, RealKeymapFilesBindAsTheirAuthorsMeant) {
    struct Binds {
        const char* stroke;
        Action action;
    };
    struct Case {
        const char* name;
        const char* text;
        std::vector<Binds> binds;
        // Expected in file order and as parsed: the list of g and d has become "g d", while a key
        // such as <A-x> keeps its brackets.
        std::vector<KeyHint> unbound;
    };
    // The multi-line run text is trimmed, so C-f binds search, and the double quote key answers to
    // shift-'. In the second text A-x appears twice: the first row binds and the second is listed
    // as unbound. The S-s row takes shift-s and leaves plain s on the built-in sort. The row under
    // [input] is neither bound nor listed.
    const Case cases[] = {
        {"multi-line literal run, a user s, F2, PageDown, quotes, a sequence",
         R"toml([mgr]
prepend_keymap = [
  { on = "<C-f>", run = '''
      search --via=fd
    ''', desc = "Search, by name" },
  { on = "s", run = "search --via=rg", desc = "Search content" },
  { on = "<F2>", run = "hidden toggle" },
  { on = "<PageDown>", run = "back" },
  { on = "'", run = "find --smart" },
  { on = "\"", run = "visual" },
  { on = [ "g", "d" ], run = "cd ~/Downloads", desc = "Downloads" },
  { on = "<Space>", run = [ "toggle_selection", "arrow next" ] },
]
)toml",
         {{"ctrl-f", Action::WiredSearch},
          {"s", Action::WiredSearch},
          {"f2", Action::WiredToggleHidden},
          {"pagedown", Action::NavBack},
          {"'", Action::WiredFind},
          {"shift-'", Action::WiredToggleVisual},
          {"space", Action::WiredToggleSelect},
          {"g", Action::WiredCd}},
         {{"g d", "cd ~/Downloads", "Downloads"}}},
        {"[[manager.keymap]] tables, a command the program lacks, a key given twice",
         R"toml([manager]
ratio = [1, 4, 3]
[[manager.prepend_keymap]]
on = "<S-s>"
run = "sort size"
[[manager.prepend_keymap]]
on = "T"
run = """plugin max-preview"""
[[manager.append_keymap]]
on = "<A-x>"
run = "search"
[[manager.append_keymap]]
on = "<A-x>"
run = "hidden toggle"
[input]
keymap = [ { on = "<Esc>", run = "close" } ]
)toml",
         {{"shift-s", Action::WiredSort}, {"alt-x", Action::WiredSearch}, {"s", Action::WiredSort}},
         {{"T", "plugin max-preview", ""}, {"<A-x>", "hidden toggle", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir logs;
        reset_app_log_for_tests();
        open_app_log(logs.path(), 0);
        testing::TempDataDir data;
        data.write("yazi/keymap.toml", c.text);
        // The key map and the list of unbound rows are both made from these hints, so the checks
        // on them describe the same reading of the file.
        const std::vector<KeyHint> hints = load_key_hints();
        const KeyMap map = build_key_map(hints);
        // Rows that could not bind do not count as rejected: the list stays empty although both
        // cases have unbound rows.
        EXPECT_TRUE(map.rejected().empty());
        for (const Binds& b : c.binds) {
            EXPECT_EQ(map.resolve(*parse_keystroke(b.stroke), {}), b.action) << b.stroke;
        }
        EXPECT_EQ(unbound_key_rows(hints), c.unbound);
        // Rebuilds the log text from the expected rows. The first case starts with "keymap: 1 rows
        // not bound: ", as the wording does not change for one row; the second joins its two rows
        // with "; ".
        std::string line = "keymap: " + std::to_string(c.unbound.size()) + " rows not bound: ";
        for (size_t i = 0; i < c.unbound.size(); ++i) {
            line += (i > 0 ? "; " : "") + key_row_text(c.unbound[i]);
        }
        const std::string log = testing::read_text(*app_log_path());
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
        reset_app_log_for_tests();
    }
}

}  // namespace
}  // namespace tovimar
