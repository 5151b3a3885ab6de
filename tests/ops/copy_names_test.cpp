/*
 * Checks how free names are found for copies, how rename templates are expanded and how an
 * unreadable folder is reported. The copy names are tried against real files in a temp folder,
 * while the templates are pure text work on a name, a pattern and an index.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ops/read_local_dir.h"
#include "ops/rename_template.h"
#include "ops/unique_copy_path.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

struct CopyNameCase {
    const char* name;
    // Names created beforehand; a leading '@' makes a dangling link instead of a file.
    std::vector<std::string> taken;
    std::string expected;
};

TEST(UniqueCopyPath, PicksTheFirstFreeName) {
    const std::string pid = std::to_string(::getpid());
    std::vector<std::string> all_taken{"a.txt", "a - Copy.txt"};
    // Takes the plain name, the first copy and every number from 2 to 9999, 10000 names in all.
    // The search then gives up counting and uses the process id.
    for (int i = 2; i <= 9999; ++i) all_taken.push_back("a - Copy (" + std::to_string(i) + ").txt");
    const CopyNameCase cases[] = {
        {"notes.txt", {}, "notes.txt"},
        {"notes.txt", {"notes.txt", "notes - Copy.txt"}, "notes - Copy (2).txt"},
        {"Makefile", {"Makefile"}, "Makefile - Copy"},
        {".profile", {".profile"}, ".profile - Copy"},
        {"a.tar.gz", {"a.tar.gz"}, "a.tar - Copy.gz"},
        {"bad.\xff", {"bad.\xff"}, "bad - Copy"},
        {"x.txt", {"x.txt", "x - Copy.txt", "x - Copy (2).txt"}, "x - Copy (3).txt"},
        {"dangling", {"dangling", "@dangling - Copy"}, "dangling - Copy (2)"},
        {"a.txt", all_taken, "a - Copy-" + pid + ".tmp.txt"},
    };
    for (const CopyNameCase& c : cases) {
        TempDir dir;
        for (const std::string& name : c.taken) {
            if (name.front() == '@') {
                // The target does not exist, so a check that follows links would call this name
                // free.
                fs::create_symlink(dir / "gone", dir / name.substr(1));
            } else {
                dir.write(name, "");
            }
        }
        EXPECT_EQ(unique_copy_path(dir.path(), c.name), dir / c.expected) << c.name;
    }
}

TEST(RenameTemplate, ExpandsPlaceholdersInOrder) {
    struct Case {
        const char* name;
        const char* text;
        uint64_t index;
        const char* expected;
    };
    // {name} is replaced before {i}, so a file called {i}.txt becomes 3.txt. A width pads with
    // zeros but never cuts: 12 with {i:1} stays 12. Placeholders with an empty, non-numeric or
    // unclosed width are left as they stand.
    const Case cases[] = {
        {"photo.jpg", "{stem}_{i}.{ext}", 7, "photo_7.jpg"},
        {"photo.jpg", "{index:03}-{name}", 7, "007-photo.jpg"},
        {"photo.jpg", "{i:}", 7, "{i:}"},
        {"photo.jpg", "{i:x}", 7, "{i:x}"},
        {"photo.jpg", "{i:2", 7, "{i:2"},
        {"photo.jpg", "{i:1}", 12, "12"},
        {"photo.jpg", "{i:+4}", 12, "0012"},
        {"photo.jpg", "{index}-{i}-{index:2}-{i:3}", 5, "5-5-05-005"},
        {"{i}.txt", "{name}", 3, "3.txt"},
        {"Makefile", "{stem}.{ext}", 1, "Makefile."},
        {".profile", "[{stem}][{ext}]", 1, "[.profile][]"},
        {"a.tar.gz", "{stem}|{ext}", 1, "a.tar|gz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(expand_rename_template(c.name, c.text, c.index), c.expected)
            << c.name << " " << c.text;
    }
}

TEST(RenameTemplate, PaddingWidthsAreCapped) {
    // The width is too large for a 64-bit integer, yet it gives the capped length with the index
    // at its end.
    const std::string huge = replace_padded_index("{i:99999999999999999999999}", "{i:", 7);
    EXPECT_EQ(huge.size(), kMaxIndexPadding);
    EXPECT_EQ(huge.back(), '7');
    EXPECT_EQ(replace_padded_index("a{i:3}b{i:}c", "{i:", 42), "a042b{i:}c");
}

TEST(ReadLocalDir, OpensFoldersAndNamesTheFailure) {
    TempDir dir;
    EXPECT_TRUE(read_local_dir(dir.path()));
    const Status missing = read_local_dir(dir / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "Cannot read local directory: No such file or directory");
    dir.write("file.txt", "");
    // The path exists but is a regular file, which must fail like a missing folder.
    EXPECT_FALSE(read_local_dir(dir / "file.txt"));
}

}  // namespace
}  // namespace tovimar
