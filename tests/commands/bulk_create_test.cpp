/*
 * Checks how typed text becomes a bulk-create plan. Text that reads as a number asks for that many
 * numbered names; other text is taken as one path per line. The table compares planned items, the
 * number of refused lines and the message that stops a plan, and the later checks look at the
 * entries the plan is built from.
 */
#include "commands/bulk_create.h"

#include <gtest/gtest.h>

#include "data/translation.h"

namespace tovimar {
namespace {

TEST(BulkCreatePlan, CountsLinesAndRefusals) {
    set_language_column(0);
    struct Case {
        std::string text;
        bool folders;
        std::vector<BulkCreateItem> items;
        size_t refused;
        std::string stop;
    };
    // A trailing slash makes a folder even when folders is false. 4294967296 is one past the
    // largest 32-bit unsigned value and is taken as a file name, not as a count. In the last row
    // the absolute path, the "..", the "." parts and the empty part give 5 refusals, and "ok" is
    // still planned.
    const std::vector<Case> cases{
        {"  \n ", false, {}, 0, "bulk create cancelled"},
        {"0", false, {}, 0, "count must be within 1..=500"},
        {"501", false, {}, 0, "count must be within 1..=500"},
        {" 2 ", false, {{"New file_1.txt", false}, {"New file_2.txt", false}}, 0, ""},
        {"+1", true, {{"New folder_1", true}}, 0, ""},
        {"4294967296", false, {{"4294967296", false}}, 0, ""},
        {"docs/\nnotes.txt\n\n a/b \n",
         false,
         {{"docs", true}, {"notes.txt", false}, {"a/b", false}},
         0,
         ""},
        {"x\r\ny", true, {{"x", true}, {"y", true}}, 0, ""},
        {"a\\b", false, {{"a\\b", false}}, 0, ""},
        {"/etc/x\n../x\na/./b\na//b\n.\nok", false, {{"ok", false}}, 5, ""},
    };
    for (const Case& c : cases) {
        const BulkCreatePlan plan = plan_bulk_create(c.text, c.folders);
        EXPECT_EQ(plan.items, c.items) << c.text;
        EXPECT_EQ(plan.refused.size(), c.refused) << c.text;
        EXPECT_EQ(plan.stop, c.stop) << c.text;
    }
    EXPECT_EQ(plan_bulk_create("500", false).items.size(), 500u);
    // The entries behind the plan: a count past 500 still names 500, refused lines keep their
    // place.
    const BulkCreateEntries many = bulk_create_entries(" 600 ", true);
    EXPECT_EQ(many.count, 600u);
    EXPECT_EQ(many.entries.size(), 500u);
    const BulkCreateEntries lines = bulk_create_entries("a\n/etc/x\nb/", false);
    ASSERT_EQ(lines.entries.size(), 3u);
    EXPECT_EQ(lines.entries[1].refusal, "invalid name: /etc/x");
    EXPECT_EQ(lines.entries[2].item, (BulkCreateItem{"b", true}));
    EXPECT_EQ(bulk_create_name(3, false), "New file_3.txt");
    EXPECT_EQ(bulk_create_name(3, true), "New folder_3");
}

}  // namespace
}  // namespace tovimar
