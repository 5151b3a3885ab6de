/*
 * Passes typed text, a folder switch and a temporary directory to bulk_create_preview and compares
 * the total, the number of rows and the first row. The text is read either as a count of numbered
 * items or as names, one to a line. What already lies in the directory decides between a plain new
 * item, one that needs a parent and one that gets another name.
 */
#include "view/model/bulk_create_preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/translation.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using Status = BulkCreateStatus;

// The count and the rows can differ: "30" makes 30 items but lists 24, and an invalid name has a
// row while nothing would be made.
struct Expected {
    size_t count;
    size_t rows;
    std::string first_name;
    Status first_status;
    std::string first_text;
};

TEST(BulkCreatePreview, WhatTheTextMakesInTheFolder) {
    set_language_column(0);
    testing::TempDir dir;
    dir.write("notes.txt", "");
    dir.write("notes.txt_1", "");
    dir.write("have/x", "");
    struct Case {
        std::string text;
        bool folders;
        Expected expected;
    };
    // "600" is capped at 500, while "-3" and "5000000000" are taken as names. A trailing slash
    // asks for a folder even with the switch off. Since notes.txt and notes.txt_1 both exist, the
    // next free name is notes.txt_2.
    const std::vector<Case> cases = {
        {"5", false, {5, 5, "New file_1.txt", Status::new_file, "new"}},
        {"5", true, {5, 5, "New folder_1", Status::new_folder, "new folder"}},
        {"30", false, {30, 24, "New file_1.txt", Status::new_file, "new"}},
        {"600", false, {500, 24, "New file_1.txt", Status::new_file, "new"}},
        {"0", false, {0, 0, "", Status::new_file, ""}},
        {"+3", false, {3, 3, "New file_1.txt", Status::new_file, "new"}},
        {"-3", false, {1, 1, "-3", Status::new_file, "new"}},
        {"5000000000", false, {1, 1, "5000000000", Status::new_file, "new"}},
        {"docs/", false, {1, 1, "docs", Status::new_folder, "new folder"}},
        {"a/b.txt", false, {1, 1, "a/b.txt", Status::new_with_parent, "new + parent"}},
        {"have/b.txt", false, {1, 1, "have/b.txt", Status::new_file, "new"}},
        {"notes.txt", false, {1, 1, "notes.txt", Status::exists, "exists \u2192 notes.txt_2"}},
        {"have/", true, {1, 1, "have", Status::exists, "exists \u2192 have_1"}},
        {" \n\n  \n", false, {0, 0, "", Status::new_file, ""}},
        {"/etc/x", false, {0, 1, "/etc/x", Status::invalid, "invalid name: /etc/x"}},
        {"a/../b", false, {0, 1, "a/../b", Status::invalid, "invalid name: a/../b"}},
        {"a\\b", false, {1, 1, "a\\b", Status::new_file, "new"}},
    };
    for (const Case& c : cases) {
        const BulkCreatePreview preview = bulk_create_preview(c.text, c.folders, dir.path());
        EXPECT_EQ(preview.count, c.expected.count) << c.text;
        ASSERT_EQ(preview.rows.size(), c.expected.rows) << c.text;
        if (preview.rows.empty()) continue;
        EXPECT_EQ(preview.rows[0].name, c.expected.first_name) << c.text;
        EXPECT_EQ(preview.rows[0].status, c.expected.first_status) << c.text;
        EXPECT_EQ(preview.rows[0].text, c.expected.first_text) << c.text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "docs"));  // a preview makes nothing
}

// The slash on the first line does not carry over to the second, which stays a plain file.
TEST(BulkCreatePreview, ALineBreakSeparatesNames) {
    testing::TempDir dir;
    const BulkCreatePreview preview = bulk_create_preview("docs/\na.txt", false, dir.path());
    ASSERT_EQ(preview.rows.size(), 2u);
    EXPECT_EQ(preview.count, 2u);
    EXPECT_EQ(preview.rows[1], (BulkCreatePreviewRow{"a.txt", false, Status::new_file, "new"}));
}

}  // namespace
}  // namespace tovimar
