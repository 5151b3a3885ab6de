/*
 * Runs lists of names through a rename template and compares the new names, the clash mark of each
 * and the number of clashes, then checks how names are taken from paths.
 */
#include "view/model/bulk_rename_preview.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(BulkRenamePreview, NewNamesAndClashes) {
    struct Case {
        std::vector<std::string> names;
        std::string template_text;
        std::vector<std::string> renamed;
        std::vector<bool> in_conflict;
        size_t conflicts;
    };
    // Numbering starts at 1, and {ext} comes without its dot, so README ends as "README_3.". A
    // placeholder with an unknown format, {i:x}, stays as typed. Clashes are counted per shared
    // name: three files called same.txt make one.
    const std::vector<Case> cases = {
        {{"photo.jpg", "notes.txt", "README"},
         "{stem}_{i}.{ext}",
         {"photo_1.jpg", "notes_2.txt", "README_3."},
         {false, false, false},
         0},
        {{"a.jpg", "b.jpg"}, "{index:03}{ext}", {"001jpg", "002jpg"}, {false, false}, 0},
        {{"a", "b"}, "{i:x}-{i}", {"{i:x}-1", "{i:x}-2"}, {false, false}, 0},
        {{"a", "b", "c"}, "same.txt", {"same.txt", "same.txt", "same.txt"}, {true, true, true}, 1},
        // Unchanged names count; two clashes of two names each.
        {{"x", "y", "x", "y", "z"}, "{name}", {"x", "y", "x", "y", "z"},
         {true, true, true, true, false}, 2},
        {{}, "{name}", {}, {}, 0},
    };
    for (const Case& c : cases) {
        const BulkRenamePreview preview = bulk_rename_preview(c.names, c.template_text);
        EXPECT_EQ(preview.new_names, c.renamed) << c.template_text;
        EXPECT_EQ(preview.in_conflict, c.in_conflict) << c.template_text;
        EXPECT_EQ(preview.conflicts, c.conflicts) << c.template_text;
    }
}

// The root has no last component and is skipped, so the result can be shorter than the input.
TEST(BulkRenamePreview, NamesOfThePathsWithALastComponent) {
    EXPECT_EQ(bulk_rename_names({"/srv/a.txt", "/", "/srv/b/"}),
              (std::vector<std::string>{"a.txt", "b"}));
}

}  // namespace
}  // namespace tovimar
