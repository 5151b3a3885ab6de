/*
 * Checks the text and look that a confirmation dialog derives from its kind string. confirm_names
 * turns the affected paths into a short list for the recycle and permanent-delete questions, while
 * confirm_look picks the flags, panel width and button label for a kind. The tests call the two
 * separately, with the kind string as the only input they have in common.
 */
#include "view/model/confirm_model.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

std::vector<std::string> paths(const std::string& folder, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(folder + "/item" + std::to_string(i));
    return out;
}

TEST(ConfirmModel, NamesListFirstEightThenTheRest) {
    EXPECT_EQ(confirm_names("recycle_ask", paths("/x", 9)).rows.size(), 8u);
    EXPECT_EQ(confirm_names("recycle_ask", paths("/x", 9)).more, "… and 1 more");
    EXPECT_EQ(confirm_names("permanent_delete", paths("/x", 20)).more, "… and 12 more");
    // Eight is the limit itself: exactly eight paths all get a row and leave more unset, while
    // twenty show eight and count 20 - 8 = 12.
    const ConfirmNames eight = confirm_names("recycle_ask", paths("/x", 8));
    EXPECT_EQ(eight.rows.size(), 8u);
    EXPECT_FALSE(eight.more);
    EXPECT_EQ(eight.rows[3].name, "item3");
}

TEST(ConfirmModel, OtherKindsListNothing) {
    // These kinds ignore the paths they are given and return a default value, and so does an empty
    // kind.
    for (const char* kind : {"trash_empty", "close_tab_busy:3", "run_as_admin_on", ""}) {
        EXPECT_EQ(confirm_names(kind, paths("/x", 3)), ConfirmNames{}) << kind;
    }
}

TEST(ConfirmModel, NamesCarryFolderFlagsAndRootsTheirWholeText) {
    // The folder flag is checked against real entries on disk, since these names alone do not tell
    // a folder from a file. The root has no last component, so its full text serves as the name.
    testing::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    dir.write("file", "x");
    const ConfirmNames names =
        confirm_names("permanent_delete", {dir / "folder", dir / "file", "/"});
    EXPECT_EQ(names.rows,
              (std::vector<ConfirmName>{{"folder", true}, {"file", false}, {"/", true}}));
}

TEST(ConfirmModel, LookPerKind) {
    struct Case {
        const char* kind;
        bool destructive, permanent;
        int width;
        bool dont_ask;
        const char* yes;
    };
    // A kind may carry a number after a colon, as in close_tab_busy:4, and is still recognised.
    // Only permanent_delete gets the wider panel and its own button label, and only recycle_ask
    // offers to stop asking.
    const Case cases[] = {
        {"permanent_delete", true, true, 440, false, "Delete permanently"},
        {"recycle_ask", true, false, 400, true, "OK"},
        {"run_as_admin_on", false, false, 400, false, "OK"},
        {"run_as_admin_off", false, false, 400, false, "OK"},
        {"close_tab_busy:4", true, false, 400, false, "OK"},
        {"trash_empty", true, false, 400, false, "OK"},
    };
    for (const Case& c : cases) {
        const ConfirmLook look = confirm_look(c.kind);
        EXPECT_EQ(look.destructive, c.destructive) << c.kind;
        EXPECT_EQ(look.permanent, c.permanent) << c.kind;
        EXPECT_EQ(look.panel_width, c.width) << c.kind;
        EXPECT_EQ(look.offers_dont_ask, c.dont_ask) << c.kind;
        EXPECT_EQ(look.yes_label, c.yes) << c.kind;
    }
}

}  // namespace
}  // namespace tovimar
