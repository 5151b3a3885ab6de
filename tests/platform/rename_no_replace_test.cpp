/*
 * Moves files, folders and links with rename_no_replace and checks that a free name receives the
 * source, while a taken one gives EEXIST and leaves both sides in place. The table runs twice,
 * once with the system's own rename flag and once with that flag treated as refused, and both
 * forms must give the same results. The switch between them outlives the call that sets it, so the
 * tests turn it off again when they are done.
 */
#include "platform/rename_no_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "support/entry_kinds.h"
#include "support/other_fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

using Kind = testing::EntryKind;

struct RenameCase {
    // Becomes the test's name once blanks are replaced, so it must be unique and hold only
    // letters, digits and blanks.
    const char* what;
    Kind from;
    Kind to;
};

class RenameNoReplaceTable : public ::testing::TestWithParam<std::tuple<RenameCase, bool>> {
protected:
    void SetUp() override { force_rename_flag_refused_for_tests(std::get<1>(GetParam())); }
    // This runs even when an ASSERT leaves the test body early, so a failed case cannot pass the
    // refused flag on to the next test.
    void TearDown() override { force_rename_flag_refused_for_tests(false); }
};

TEST_P(RenameNoReplaceTable, MovesToFreeNamesAndNeverReplaces) {
    const RenameCase c = std::get<0>(GetParam());
    TempDir dir;
    testing::make_entry(dir, "from", c.from, "source");
    testing::make_entry(dir, "to", c.to, "target");
    // The type is taken without following links, so a link at the target must still be a link
    // afterwards and not a file that took its place.
    const auto before = fs::symlink_status(dir / "to").type();
    const Status renamed = rename_no_replace(dir / "from", dir / "to");
    if (c.to == Kind::Missing) {
        ASSERT_TRUE(renamed) << renamed.error().message;
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "from")));
        if (c.from == Kind::Link) {
            // The link's own text is compared, since a move must carry the link over and not what
            // it points to.
            EXPECT_EQ(fs::read_symlink(dir / "to"), "elsewhere-source");
        }
        if (c.from == Kind::File) {
            EXPECT_EQ(read_text(dir / "to"), "source");
        }
        if (c.from == Kind::Folder) {
            EXPECT_EQ(read_text(dir / "to/inside.txt"), "source");
        }
        return;
    }
    ASSERT_FALSE(renamed) << c.what;
    EXPECT_EQ(renamed.error().code, EEXIST);
    EXPECT_EQ(renamed.error().message, "target already exists: " + (dir / "to"));
    EXPECT_EQ(fs::symlink_status(dir / "to").type(), before);
    if (c.to == Kind::File) {
        EXPECT_EQ(read_text(dir / "to"), "target");
    }
    if (c.to == Kind::Folder) {
        EXPECT_EQ(read_text(dir / "to/inside.txt"), "target");
    }
    // A plain rename silently replaces an empty folder with another folder, and a file with a
    // file. These rows would catch a form that relies on it.
    if (c.to == Kind::EmptyFolder) {
        EXPECT_TRUE(fs::is_empty(dir / "to"));
    }
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "from")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenameNoReplaceTable,
    ::testing::Combine(
        ::testing::Values(RenameCase{"file to free", Kind::File, Kind::Missing},
                          RenameCase{"folder to free", Kind::Folder, Kind::Missing},
                          RenameCase{"link to free", Kind::Link, Kind::Missing},
                          RenameCase{"file onto file", Kind::File, Kind::File},
                          RenameCase{"file onto link", Kind::File, Kind::Link},
                          RenameCase{"folder onto empty folder", Kind::Folder, Kind::EmptyFolder},
                          RenameCase{"folder onto folder", Kind::Folder, Kind::Folder},
                          RenameCase{"folder onto file", Kind::Folder, Kind::File},
                          RenameCase{"link onto file", Kind::Link, Kind::File}),
        ::testing::Bool()),
    [](const auto& info) {
        // Nine rows times two forms give 18 tests. "file to free" with true becomes
        // "file_to_free_flag_refused", as test names may not contain blanks.
        std::string name = std::get<0>(info.param).what;
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        return name + (std::get<1>(info.param) ? "_flag_refused" : "_native");
    });

TEST(RenameNoReplace, AnotherFileSystemIsExdevInBothForms) {
    TempDir here;
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(here.path(), why);
    // With no second file system at hand the error cannot be provoked, so the test is skipped and
    // the reason shown.
    if (!other) GTEST_SKIP() << why;
    const TempDir& there = *other;
    here.write("file.txt", "x");
    here.write("folder/inside.txt", "y");
    for (const bool refused : {false, true}) {
        force_rename_flag_refused_for_tests(refused);
        for (const char* name : {"file.txt", "folder"}) {
            // A rename cannot cross file systems. The folder is tried as well as the file because
            // the two may take different ways when the flag is refused.
            const Status moved = rename_no_replace(here / name, there / name);
            ASSERT_FALSE(moved);
            EXPECT_EQ(moved.error().code, EXDEV) << name << " refused=" << refused;
            EXPECT_FALSE(fs::exists(there / name)) << "the reserved name is given back";
        }
    }
    force_rename_flag_refused_for_tests(false);
}

}  // namespace
}  // namespace tovimar
