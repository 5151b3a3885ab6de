// The small rules that several subsystems share, each held once where it belongs, checked here
// against the edge cases they must all keep.

#include <gtest/gtest.h>

#include <functional>

#include "app/update_feed.h"
#include "commands/bulk_create.h"
#include "data/app_settings.h"
#include "data/frecency.h"
#include "data/named_themes.h"
#include "ops/paste_job.h"
#include "ops/rename_template.h"
#include "platform/process.h"
#include "platform/shell_quote.h"
#include "remote/remote_bookmarks.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// Empties the theme list so that the colour given here is the one the migration has to judge, and
// passes on its answer: true when it knew the colour as a former default.
bool legacy_selection(const std::string& colour) {
    AppSettings settings;
    settings.themes.clear();
    settings.colors.selection = colour;
    return migrate_selection_color_default(settings);
}

// Reduces the parsed entries to name and folder pairs, in their order, so that a whole text can be
// compared at once.
std::vector<std::pair<std::string, bool>> created(std::string_view text, bool folders) {
    std::vector<std::pair<std::string, bool>> items;
    for (const BulkCreateEntry& entry : bulk_create_entries(text, folders).entries) {
        items.emplace_back(entry.item.name, entry.item.folder);
    }
    return items;
}

// Each rule is a lambda run under its own trace. An ASSERT that fails returns from that lambda
// only, so the later cases still run. The cases share one temporary folder and keep apart by
// writing under "bin" and "big".
TEST(SharedHelpers, EdgeCases) {
    TempDir dir;
    const uint64_t now = 1'700'000'000;
    using Names = std::vector<std::pair<std::string, bool>>;
    struct Case {
        const char* what;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"version numbers without their v letters",
         [] {
             // Leading v letters are skipped however many there are, a suffix such as "-beta" adds
             // no number, and a text without numbers gives an empty list.
             EXPECT_EQ(parse_version_numbers("v2.0"), (std::vector<uint64_t>{2, 0}));
             EXPECT_EQ(parse_version_numbers("vv2.0"), (std::vector<uint64_t>{2, 0}));
             EXPECT_EQ(parse_version_numbers("v1.2.3-beta"), (std::vector<uint64_t>{1, 2, 3}));
             EXPECT_TRUE(parse_version_numbers("nightly").empty());
         }},
        {"a former selection colour is known with blanks around it, not with an alpha part",
         [] {
             // Case and a missing '#' make no difference either. The eight digits of "cce8ff80" do
             // not match, although the first six are a former colour.
             EXPECT_TRUE(legacy_selection("  #CCE8FF "));
             EXPECT_TRUE(legacy_selection("264f78"));
             EXPECT_FALSE(legacy_selection("cce8ff80"));
         }},
        {"a folder visited 4 times today scores 5 + 4",
         [now] {
             // A visit at the moment of ranking has age zero, so the recency part is the full 5;
             // the visits add 2 × √4 = 4.
             const auto ranked = rank_frecent_folders({{"/today", 4, now}}, "", 1, now);
             ASSERT_EQ(ranked.size(), 1u);
             EXPECT_DOUBLE_EQ(ranked[0].score, 9.0);
         }},
        {"a template leaving the second of three names unchanged gives two pairs",
         [] {
             // The number {i} follows the place in the list, not the count of renamed files:
             // b2.txt already has its new name and drops out, yet c.txt still becomes b3.txt.
             const BulkRenameTargets targets =
                 bulk_rename_targets({"/d/a.txt", "/d/b2.txt", "/d/c.txt"}, "b{i}.txt");
             EXPECT_FALSE(targets.refused_name);
             EXPECT_EQ(targets.pairs, (std::vector<std::pair<std::string, std::string>>{
                                          {"/d/a.txt", "/d/b1.txt"}, {"/d/c.txt", "/d/b3.txt"}}));
             // {name} expands to "a.txt", so the template yields "x/a.txt". A new name holding a
             // separator is refused and handed back.
             EXPECT_EQ(bulk_rename_targets({"/d/a.txt"}, "x/{name}").refused_name, "x/a.txt");
         }},
        {"bulk create: a trailing separator or the toggle makes a folder, one inside does not",
         [] {
             // Blanks around a name are trimmed and empty lines give no entry. The trailing '/' of
             // "docs/" is removed from the name, while "a/b" keeps its inner one.
             EXPECT_EQ(created("docs/\n note.txt \n\na/b", false),
                       (Names{{"docs", true}, {"note.txt", false}, {"a/b", false}}));
             EXPECT_EQ(created("docs/\nnote.txt", true), (Names{{"docs", true}, {"note.txt", true}}));
         }},
        {"a bookmark without a user is skipped; its port keeps its low 16 bits",
         [] {
             EXPECT_FALSE(parse_remote_bookmark(Json::parse(R"({"label":"l","host":"h"})")));
             const auto bookmark = parse_remote_bookmark(
                 Json::parse(R"({"label":"l","host":"h","user":"u","port":70000})"));
             // A port above 65535 is not rejected but wraps: 70000 − 65536 = 4464. A bookmark
             // without a path gets ".".
             ASSERT_TRUE(bookmark);
             EXPECT_EQ(bookmark->port, 4464);
             EXPECT_EQ(bookmark->remote_path, ".");
         }},
        {"remote paths are single-quoted with ' written as '\\''",
         [] { EXPECT_EQ(posix_single_quote("it's"), "'it'\\''s'"); }},
        {"PATH is split at ':' with empty pieces skipped",
         [&dir] {
             const std::string tool = dir.write("bin/tool", "#!/bin/sh\n");
             chmod(tool.c_str(), 0755);
             // The shell reads an empty piece as the current directory; here the leading "::" and
             // the last ':' add nothing. The folder "/none" does not exist, and the search goes on
             // past it to "/bin".
             EXPECT_EQ(find_on_path("tool", "::" + dir.path() + "/none:" + dir.path() + "/bin:"),
                       tool);
         }},
        {"a walk of 20000 files stops after 10000 entries with the partial total",
         [&dir] {
             for (int i = 0; i < 20000; ++i) dir.write("big/f" + std::to_string(i), "x");
             const PasteSize size = sum_folder_size_capped({dir / "big"});
             // The two bounds leave 10001 as the one count that passes: the folder itself and
             // 10000 files, so 10000 bytes. The walk therefore ends on the entry that exceeds the
             // limit.
             EXPECT_GT(size.entries, 10000u);
             EXPECT_LE(size.entries, 10001u);
             EXPECT_EQ(size.bytes, size.entries - 1);  // every file 1 byte; the folder itself 0
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

}  // namespace
}  // namespace tovimar
