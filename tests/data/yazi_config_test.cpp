/*
 * Checks how the yazi configuration is read, written back and used. Most tests put files into a
 * temporary data folder, call a loader that finds them there by itself, and compare the result
 * with the built-in defaults plus what the file adds. The writer tests load what was just written,
 * so reader and writer must agree on quoting, opener names and the comment line that holds
 * extensions. The last tests cover the small text helpers and the shell line built for an opener,
 * which is also run through /bin/sh.
 */
#include "data/yazi_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "platform/process.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDataDir;

// One file content and the checks on the configuration loaded from it. The name is shown when a
// check fails.
struct ReaderCase {
    const char* name;
    std::optional<std::string> yazi_toml;  // none: no yazi folder at all
    std::function<void(const YaziConfig&)> check;
};

TEST(YaziConfigReader, ReadsTheFileLineByLine) {
    const ReaderCase cases[] = {
        {"no folder", std::nullopt,
         [](const YaziConfig& c) {
             // These are the values that stay in force whenever a line is absent or not accepted,
             // as the sort_by and show_hidden cases further down show.
             EXPECT_EQ(c.source, "built-in default");
             EXPECT_TRUE(c.errors.empty());
             EXPECT_TRUE(c.show_hidden);
             EXPECT_TRUE(c.sort_dir_first);
             EXPECT_FALSE(c.sort_reverse);
             EXPECT_EQ(c.sort_by, "alphabetical");
             EXPECT_EQ(c.ratio, "1,4,3");
             EXPECT_EQ(c.mouse_events, "click,scroll");
             EXPECT_EQ(c.max_height, "900");
             EXPECT_TRUE(c.openers.empty());
         }},
        {"unquoted sort_by", "[mgr]\nsort_by = size\n",
         [](const YaziConfig& c) { EXPECT_EQ(c.sort_by, "alphabetical"); }},
        {"single-quoted sort_by", "[mgr]\nsort_by = 'size'\n",
         [](const YaziConfig& c) { EXPECT_EQ(c.sort_by, "alphabetical"); }},
        {"mgr values",
         "[mgr]\r\nsort_by = \"mtime\"\nsort_reverse = true\nsort_dir_first = false\n"
         "show_hidden = false\nsort_sensitive = true\nratio = [1, 3, 4]\n"
         "mouse_events = \"click\"\n[preview]\nwrap = \"yes\"\nmax_width = 800\n"
         "image_filter = lanczos3\n",
         [](const YaziConfig& c) {
             // The "\r" after the section header does no harm.
             EXPECT_EQ(c.sort_by, "mtime");
             EXPECT_TRUE(c.sort_reverse);
             EXPECT_FALSE(c.sort_dir_first);
             EXPECT_FALSE(c.show_hidden);
             // Kept as text, unlike the flags above, and ratio likewise keeps its brackets and
             // spaces.
             EXPECT_EQ(c.sort_sensitive, "true");
             EXPECT_EQ(c.ratio, "[1, 3, 4]");
             EXPECT_EQ(c.mouse_events, "click");
             EXPECT_EQ(c.wrap, "yes");
             EXPECT_EQ(c.max_width, "800");
             // Accepted without quotes, whereas an unquoted sort_by is ignored.
             EXPECT_EQ(c.image_filter, "lanczos3");
         }},
        {"show_hidden yes", "[mgr]\nshow_hidden = yes\n",
         [](const YaziConfig& c) { EXPECT_TRUE(c.show_hidden); }},
        {"hash in and after quotes",
         "[mgr]\ntitle_format = \"Yazi #{cwd}\" # the title\nlinemode = \"size\"#x\n",
         [](const YaziConfig& c) {
             // A "#" inside quotes belongs to the value; after the closing quote it starts a
             // comment, even with no space before it.
             EXPECT_EQ(c.title_format, "Yazi #{cwd}");
             EXPECT_EQ(c.linemode, "size");
         }},
        {"named opener table", "[opener.edit]\nrun = \"nvim \\\"$@\\\"\"\ndesc = \"Edit\"\n",
         [](const YaziConfig& c) {
             ASSERT_EQ(c.openers.size(), 1u);
             EXPECT_EQ(c.openers[0].name, "edit");
             // The escaped quotes in the file come back as plain ones.
             EXPECT_EQ(c.openers[0].run, "nvim \"$@\"");
         }},
        {"bare opener with an inline rule",
         "[opener]\nedit = [\n  { run = 'vim \"$0\"', for = \"unix\" },\n]\n",
         [](const YaziConfig& c) {
             ASSERT_EQ(c.openers.size(), 1u);
             // The rule stands in a list directly under [opener], so it gets a numbered name and
             // not "edit".
             EXPECT_EQ(c.openers[0].name, "opener-1");
             EXPECT_EQ(c.openers[0].run, "vim \"$0\"");
         }},
        {"array-table opener",
         "[[opener.view]]\nrun = \"feh\"\nfor = [\"*.png\", \"*.JPG\"]\n"
         "[[open.rules]]\nname = \"*.gif\"\n",
         [](const YaziConfig& c) {
             // Only the opener table counts; the [[open.rules]] entry must not add a second one.
             ASSERT_EQ(c.openers.size(), 1u);
             EXPECT_EQ(c.openers[0].name, "view");
             EXPECT_EQ(c.openers[0].run, "feh");
             // Patterns lose their "*." and become lower case, so "*.JPG" gives "jpg".
             EXPECT_EQ(c.openers[0].exts, (std::vector<std::string>{"png", "jpg"}));
         }},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file from an earlier case is found.
        TempDataDir data;
        if (c.yazi_toml) data.write("yazi/yazi.toml", *c.yazi_toml);
        const YaziConfig config = load_yazi_config();
        if (c.yazi_toml) {
            EXPECT_EQ(config.source, "built-in default + user " + yazi_toml_path());
            EXPECT_TRUE(config.errors.empty());
        }
        c.check(config);
    }
}

TEST(YaziConfigReader, UnreadableFileIsReportedAndThemeFlavorsAreRead) {
    TempDataDir data;
    // mkdir makes one level at a time, so the order matters. The last call puts a folder where
    // yazi.toml belongs, which makes reading it fail.
    ASSERT_EQ(::mkdir((data.data()).c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((data / "yazi").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(yazi_toml_path().c_str(), 0755), 0);
    data.write(
        "yazi/theme.toml",
        "[flavor]\ndark = \"mocha\"\nlight = 'x'\nlight = \"latte\"\n[other]\ndark = \"no\"\n");
    const YaziConfig config = load_yazi_config();
    // The failure is recorded and loading goes on with the theme file.
    ASSERT_EQ(config.errors.size(), 1u);
    EXPECT_TRUE(config.errors[0].starts_with("cannot read " + yazi_toml_path() + ": "))
        << config.errors[0];
    // The same key under [other] leaves this value alone.
    EXPECT_EQ(config.flavor_dark, "mocha");
    EXPECT_EQ(config.flavor_light, "latte");
    // The source names only files that were really read, so yazi.toml is absent.
    EXPECT_EQ(config.source, "built-in default + theme " + data / "yazi/theme.toml");
}

// The exact text expected for a default configuration with one opener added. The extensions stand
// in a comment line, which the reader understands.
constexpr const char* kWrittenDefaults = R"(# Written by Tovimar (session overrides)
[mgr]
show_hidden = true
sort_by = "alphabetical"
sort_reverse = false
sort_dir_first = true
sort_sensitive = false
linemode = "none"
ratio = 1,4,3
scrolloff = 5
mouse_events = "click,scroll"

[preview]
wrap = "no"
max_width = 600
max_height = 900
tab_size = 2

[[opener.my_view]]
run = "feh \"$@\""
# exts: *.png *.jpg
)";

TEST(YaziConfigWriter, WritesTheExactLinesAndReadsThemBack) {
    TempDataDir data;
    YaziConfig config;
    // The space in the name is deliberate: it is written as "my_view" in the table header.
    config.openers.push_back({"my view", "feh \"$@\"", {"png", "jpg"}});
    const auto written = write_yazi_overrides(config);
    ASSERT_TRUE(written) << written.error().message;
    EXPECT_EQ(*written, yazi_toml_path());
    EXPECT_EQ(read_text(*written), kWrittenDefaults);
    YaziConfig read_defaults = load_yazi_config();
    EXPECT_EQ(read_defaults.source, "built-in default + user " + yazi_toml_path());
    // The source tells where the values came from and so differs after loading; it is reset so
    // that the comparison covers the other fields.
    read_defaults.source = YaziConfig{}.source;
    YaziConfig renamed = config;
    renamed.openers[0].name = "my_view";
    EXPECT_EQ(read_defaults, renamed) << "the extensions come back from their comment line";

    config.sort_by = "size";
    config.sort_reverse = true;
    config.show_hidden = false;
    config.sort_dir_first = false;
    config.linemode = "mtime";
    // This second write replaces the whole file: "my_view" must be gone, and an opener without
    // extensions must come back with an empty list.
    config.openers = {{"edit", "nvim", {"txt"}}, {"view", "feh %s", {}}};
    ASSERT_TRUE(write_yazi_overrides(config));
    const YaziConfig read = load_yazi_config();
    EXPECT_EQ(read.sort_by, "size");
    EXPECT_TRUE(read.sort_reverse);
    EXPECT_FALSE(read.show_hidden);
    EXPECT_FALSE(read.sort_dir_first);
    EXPECT_EQ(read.linemode, "mtime");
    EXPECT_EQ(read.ratio, "1,4,3");
    const std::vector<OpenerRule> expected = {{"edit", "nvim", {"txt"}}, {"view", "feh %s", {}}};
    EXPECT_EQ(read.openers, expected);
}

TEST(YaziConfigWriter, QuotesAndBackslashesSurviveRepeatedRewrites) {
    TempDataDir data;
    data.write("yazi/yazi.toml", "[[opener.say]]\nrun = \"echo \\\"hi\\\"\"\n");
    YaziConfig config = load_yazi_config();
    ASSERT_EQ(config.openers.size(), 1u);
    EXPECT_EQ(config.openers[0].run, "echo \"hi\"");
    // Holds both quotes and a backslash, the two characters that need escaping in the file.
    config.openers.push_back({"slash", R"(echo "a\b")", {}});
    config.title_format = R"(Yazi "#{cwd}" \ end)";
    // One round could hide a mismatch between writing and reading. If an escape were added but not
    // removed, the backslashes would grow with each round.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(write_yazi_overrides(config));
        config = load_yazi_config();
    }
    ASSERT_EQ(config.openers.size(), 2u);
    EXPECT_EQ(config.openers[0].run, "echo \"hi\"");
    EXPECT_EQ(config.openers[1].run, R"(echo "a\b")");
    EXPECT_EQ(config.title_format, R"(Yazi "#{cwd}" \ end)");
    // Looks at the file itself: after three rounds there is still just one backslash before each
    // quote.
    EXPECT_NE(read_text(yazi_toml_path()).find(R"(run = "echo \"hi\"")"), std::string::npos);
}

TEST(YaziConfigWriter, FailuresComeBackAsText) {
    TempDataDir data;
    // A plain file has the folder's name, so the folder cannot be made and the error starts with
    // "mkdir: ".
    data.write("yazi", "a file where the folder belongs");
    const auto made = write_yazi_overrides(YaziConfig{});
    ASSERT_FALSE(made);
    EXPECT_TRUE(made.error().message.starts_with("mkdir: ")) << made.error().message;

    TempDataDir other;
    // Here the folders exist, so that first step passes and the failure comes from writing to a
    // path that is itself a folder.
    ASSERT_EQ(::mkdir(other.data().c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((other / "yazi").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(yazi_toml_path().c_str(), 0755), 0);
    const auto written = write_yazi_overrides(YaziConfig{});
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message.starts_with("write: ")) << written.error().message;
}

TEST(YaziConfigKeyHints, KeymapEntriesFollowTheBuiltInRows) {
    // Key, command and description. The entry's run list has two commands, and only the first is
    // shown.
    const KeyHint z{"z", "cd ~", ""};
    const struct {
        const char* name;
        std::string keymap;
        // The rows expected after the built-in ones. An entry without a run command adds none.
        std::vector<KeyHint> added;
    } cases[] = {
        {"four lines",
         "[mgr]\nprepend_keymap = [\n{\non = \"z\"\nrun = [\"cd ~\", \"x\"]\n}\n]\n",
         {z}},
        {"one line",
         "[mgr]\nprepend_keymap = [\n  { on = \"z\", run = [\"cd ~\", \"x\"] },\n"
         "  { on = [\"g\", \"h\"], run = \"cd ~/h\", desc = \"Go, home\" }, # c\n"
         "  { on = \"q\", desc = \"no run\" },\n]\n",
         {z, {"[\"g\", \"h\"]", "cd ~/h", "Go"}}},
        {"no file", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir data;
        if (!c.keymap.empty()) data.write("yazi/keymap.toml", c.keymap);
        const std::vector<KeyHint> hints = load_key_hints();
        // There are 33 built-in rows, at indexes 0 to 32, so rows from the file start at 33. The
        // ASSERT keeps the fixed indexes below within the list.
        ASSERT_EQ(hints.size(), 33u + c.added.size());
        EXPECT_EQ(hints[0], (KeyHint{"h", "leave", "parent"}));
        EXPECT_EQ(hints[32], (KeyHint{":", "shell --block", "run command (capture output)"}));
        EXPECT_EQ(std::vector<KeyHint>(hints.begin() + 33, hints.end()), c.added);
    }
}

// Only the file manager's key lists give key rows; the prompt's and the help's never reach it.
TEST(YaziConfigKeyHints, OnlyTheKeyListsOfTheFileManagerGiveRows) {
    // Both [mgr] and [manager] count as the file manager. Entries may stand on one line, spread
    // over several, or form a [[...]] table of their own.
    const std::string keymap =
        "[mgr]\n"
        "ratio = [1, 4, 3]\n"
        "keymap = [\n"
        "  { on = \"\\\"\", run = \"search\" },\n"
        "  { on = '\"', run = \"find\" },  # a literal quote too\n"
        "]\n"
        "append_keymap = [\n"
        "  { on = \"#\", run = \"cd ~\" },\n"
        "]\n"
        "not_keys = [\n"
        "  { on = \"n\", run = \"cd /n\" },\n"
        "]\n"
        "[input]\n"
        "keymap = [\n"
        "  { on = \"e\", run = \"cd /input\" },\n"
        "]\n"
        "[help]\n"
        "prepend_keymap = [ { on = \"w\", run = \"cd /help\" } ]\n"
        "[[manager.prepend_keymap]]\n"
        "on = \"m\"\n"
        "run = \"cd /m\"\n"
        "[[input.prepend_keymap]]\n"
        "on = \"i\"\n"
        "run = \"cd /i\"\n"
        "[manager]\n"
        "prepend_keymap = [\n"
        "  {\n"
        "    on = \"o\"\n"
        "    run = \"cd /o\"\n"
        "  },\n"
        "]\n";
    TempDataDir data;
    data.write("yazi/keymap.toml", keymap);
    const std::vector<KeyHint> hints = load_key_hints();
    // Rows come in file order, whichever list they are in: "#" from append_keymap stands before
    // "m" from a prepend_keymap.
    const std::vector<KeyHint> expected = {
        {"\"", "search", ""}, {"\"", "find", ""}, {"#", "cd ~", ""},
        {"m", "cd /m", ""},   {"o", "cd /o", ""},
    };
    ASSERT_GE(hints.size(), 33u);
    EXPECT_EQ(std::vector<KeyHint>(hints.begin() + 33, hints.end()), expected);
}

TEST(YaziConfigSort, SortKeysAndDirections) {
    const struct {
        const char* sort_by;
        SortMode mode;
        // The direction when the sort is not reversed. Sizes and times start descending, names and
        // types ascending, and reversing flips either one.
        bool ascending_plain;
    } cases[] = {
        {" Size ", SortMode::size, false},    {"alphabetical", SortMode::name, true},
        {"MTIME", SortMode::modified, false}, {"modified", SortMode::modified, false},
        {"time", SortMode::modified, false},  {"extension", SortMode::type, true},
        {"ext", SortMode::type, true},        {"kind", SortMode::type, true},
        {"btime", SortMode::created, false},  {"birth", SortMode::created, false},
        {"natural", SortMode::natural, true}, {"random", SortMode::random, true},
        {"", SortMode::name, true},           {"sizes", SortMode::name, true},
    };
    for (const auto& c : cases) {
        // Case and outer spaces do not matter. An empty or unknown key such as "sizes" falls back
        // to sorting by name.
        EXPECT_EQ(parse_sort_key(c.sort_by), c.mode) << c.sort_by;
        EXPECT_EQ(sort_ascending_flag(c.sort_by, false), c.ascending_plain) << c.sort_by;
        EXPECT_EQ(sort_ascending_flag(c.sort_by, true), !c.ascending_plain) << c.sort_by;
    }
}

TEST(YaziConfigTextHelpers, SplitQuoteAndStrip) {
    EXPECT_EQ(strip_toml_comment(R"(a = "x # y" # z)"), R"(a = "x # y" )");
    // An escaped quote does not close the string, so the first "#" is still part of it.
    EXPECT_EQ(strip_toml_comment(R"(a = "x \" # y" # z)"), R"(a = "x \" # y" )");
    // Here the two backslashes are one escaped backslash, so the quote after them does close the
    // string and the "#" starts a comment.
    EXPECT_EQ(strip_toml_comment(R"(a = "x \\" # y)"), R"(a = "x \\" )");
    EXPECT_FALSE(split_toml_key_value("no equals"));
    const auto pair = split_toml_key_value("  key = a = b ");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first, "key");
    // Only the first "=" splits the line; later ones belong to the value.
    EXPECT_EQ(pair->second, "a = b");
    // Only the escaped backslash and the escaped quote are decoded. The "\n" stays as two
    // characters.
    EXPECT_EQ(quoted_toml_value(R"( "a\\b\"c\nd" )"), R"(a\b"c\nd)");
    EXPECT_FALSE(quoted_toml_value("'a'"));
    // A single quote character cannot both open and close a string.
    EXPECT_FALSE(quoted_toml_value("\""));
    EXPECT_EQ(parse_toml_bool(" true "), true);
    EXPECT_EQ(parse_toml_bool("yes"), std::nullopt);
    // Both layers of quotes are removed, first the double and then the single ones.
    EXPECT_EQ(toml_string_value(R"( "'z'" )"), "z");
}

TEST(YaziConfigOpener, PathIsOneSingleQuotedWord) {
    EXPECT_EQ(expand_opener_template("viewer %s", "/My Files/a.png"), "viewer '/My Files/a.png'");
    EXPECT_EQ(expand_opener_template("viewer %s", "/a.png"), "viewer '/a.png'");
    // Each of the four markers becomes the quoted path, while "$@" is left as it is.
    EXPECT_EQ(expand_opener_template("x {} $0 $1 %s \"$@\"", "/p"), "x '/p' '/p' '/p' '/p' \"$@\"");
    // Markers inside the path itself must survive, so inserted text is not searched again.
    EXPECT_EQ(expand_opener_template("v {}", "/a/$0 %s {}"), "v '/a/$0 %s {}'");
    // Nothing can be escaped within single quotes in a shell. The quoted part is closed, an
    // escaped quote follows, and a new quoted part opens.
    EXPECT_EQ(expand_opener_template("v {}", "/it's"), R"(v '/it'\''s')");
}

TEST(YaziConfigOpener, HostilePathsReachTheProgramAsOneArgument) {
    testing::TempDir dir;
    const std::string record = dir / "args";
    // The script appends each argument with a zero byte after it, and one "x" per run. An argument
    // cannot contain a zero byte, so the records stay distinct even when a path has a line break.
    const std::string script =
        dir.write("record.sh", "#!/bin/sh\nprintf '%s\\0' \"$@\" >> '" + record +
                                   "'\nprintf x >> '" + dir / "calls" + "'\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    const std::string paths[] = {
        "/tmp/it's here",
        "/tmp/$(touch pwned)",
        "/tmp/a; touch pwned",
        "/tmp/line\ntouch pwned",
        "/tmp/`touch pwned` \"q\" \\ $HOME",
    };
    for (const std::string& path : paths) {
        // Since the script appends, both records are deleted before each path.
        SCOPED_TRACE(path);
        ::unlink(record.c_str());
        ::unlink((dir / "calls").c_str());
        const std::string line = expand_opener_template(script + " {}", path);
        // Runs in the temporary folder, so a "touch pwned" taken as a command would leave its file
        // where the last check looks.
        const auto ran = run_process({.argv = {"/bin/sh", "-c", line}, .working_dir = dir.path()});
        ASSERT_TRUE(ran) << ran.error().message;
        EXPECT_EQ(ran->exit_code, 0) << ran->err;
        // Exactly one zero byte, at the end: a path split into several arguments would leave more.
        EXPECT_EQ(read_text(record), path + std::string(1, '\0'));
        EXPECT_EQ(read_text(dir / "calls"), "x");
        struct stat st {};
        EXPECT_NE(::stat((dir / "pwned").c_str(), &st), 0);
    }
}

}  // namespace
}  // namespace tovimar
