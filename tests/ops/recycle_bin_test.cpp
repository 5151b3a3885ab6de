// The two bins the Recycle Bin shows: the program's own trash as rows, and the texts of the
// desktop trash's verbs, across file systems too.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/data_paths.h"
#include "ops/app_trash.h"
#include "ops/app_trash_listing.h"
#include "ops/data_folder_fixture.h"
#include "ops/system_trash.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::ScopedEnv;
using testing::TempDir;

class AppTrashListing : public testing::DataFolderTest {};

TEST_F(AppTrashListing, FolderNamesRecordsAndHalfItemsMakeTheRows) {
    const std::string trash = data_trash_dir();
    dir.write("bin/Data/trash/42-2000/old.txt", "12345");
    dir.write("bin/Data/trash/42-2000/original_path.txt", "/home/u/old.txt\n");
    dir.write("bin/Data/trash/42-3000-1/folder/inner.txt", "x");
    dir.write("bin/Data/trash/42-3000-1/original_path.txt", "/home/u/folder\n");
    dir.write("bin/Data/trash/notime/norecord.txt", "x");
    // A folder whose item is just a temp copy gives no row, nor does one with just a record, nor a
    // plain file in the trash: six entries make three rows.
    dir.write("bin/Data/trash/42-4000/.tovimar-copy-9-1", "cut short");
    dir.write("bin/Data/trash/42-4000/original_path.txt", "/home/u/cut\n");
    dir.write("bin/Data/trash/42-5000/original_path.txt", "/home/u/only-record\n");
    dir.write("bin/Data/trash/a-file-not-a-folder", "x");

    const std::vector<AppTrashItem> items = list_app_trash_entries();
    ASSERT_EQ(items.size(), 3u);
    // Newest first: 3000, 2000, then 0 for the name without a time. The -1 after 3000 is not part
    // of the time.
    EXPECT_EQ(items[0].folder, trash + "/42-3000-1");
    EXPECT_EQ(items[0].deleted_at, 3000);
    EXPECT_TRUE(items[0].is_folder);
    // A folder's size is left open rather than summed.
    EXPECT_EQ(items[0].size, std::nullopt);
    EXPECT_EQ(items[0].original_path, "/home/u/folder");
    EXPECT_EQ(items[1].name, "old.txt");
    EXPECT_EQ(items[1].item_path, trash + "/42-2000/old.txt");
    EXPECT_EQ(items[1].size, 5u);
    EXPECT_EQ(items[2].deleted_at, 0);  // no time in the name: last
    // A missing record leaves the path empty but does not hide the row.
    EXPECT_EQ(items[2].original_path, "");
}

TEST(AppTrashDeletedAt, DigitsAfterTheFirstDashUpToTheNext) {
    // 12-5x gives 0 and not 5: the part after the dash must be digits throughout.
    for (const auto& [name, millis] : std::vector<std::pair<std::string, int64_t>>{
             {"12-1700000000123", 1700000000123},
             {"12-1700000000123-4", 1700000000123},
             {"12", 0},
             {"12-", 0},
             {"12-x5", 0},
             {"12-5x", 0}}) {
        EXPECT_EQ(app_trash_deleted_at(name), millis) << name;
    }
}

TEST_F(AppTrashListing, AnItemTrashedByTheProgramListsWithItsExactPlace) {
    // Blanks at both ends must survive the record, so reading it may drop the closing newline but
    // trim nothing else.
    const std::string odd = dir.write("work/ trailing blank ", "b");
    ASSERT_TRUE(move_to_app_trash(odd));
    const std::vector<AppTrashItem> items = list_app_trash_entries();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].original_path, odd);
    EXPECT_EQ(items[0].name, " trailing blank ");
}

// A home trash of our own with hand-made entries.
struct HandMadeTrash {
    // Declared before env, so the folder exists when env points to it and is removed after env is
    // gone.
    TempDir root;
    ScopedEnv env;
    HandMadeTrash() { env.set("XDG_DATA_HOME", root.path()).set("HOME", root / "home"); }
    // An item is a pair: the content in Trash/files and a .trashinfo of the same name with its old
    // place. The content's path is what the verbs take.
    std::string plant(const std::string& name, const std::string& original,
                      const std::string& content) {
        root.write("Trash/info/" + name + ".trashinfo",
                   "[Trash Info]\nPath=" + original + "\nDeletionDate=2024-01-02T03:04:05\n");
        return root.write("Trash/files/" + name, content);
    }
};

TEST(SystemRecycleBinVerbs, TakenPlacesAndGoneItemsSayWhy) {
    HandMadeTrash trash;
    const std::string place = trash.root / "work/report.txt";
    const std::string bin_path = trash.plant("report.txt", place, "trashed");
    trash.root.write("work/report.txt", "newer");
    const Status taken = recycle_bin_item_verb(bin_path, "undelete");
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().message, "target already exists: " + place);
    // The refused restore leaves the item in the bin, so it can be tried again once the place is
    // free.
    EXPECT_EQ(read_text(bin_path), "trashed");

    fs::remove(place);
    ASSERT_TRUE(recycle_bin_item_verb(bin_path, "undelete"));
    EXPECT_EQ(read_text(place), "trashed");
    // The restore took the item out of the bin, so both verbs now fail, each named in its message.
    const Status again = recycle_bin_item_verb(bin_path, "undelete");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "item not found in recycle bin (verb undelete)");
    const Status purge = recycle_bin_item_verb(bin_path, "delete");
    EXPECT_EQ(purge.error().message, "item not found in recycle bin (verb delete)");
}

TEST(SystemRecycleBinVerbs, ARestoreAcrossFileSystemsKeepsTheItemUntilTheCopyIsWhole) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    HandMadeTrash trash;
    TempDir small;
    ASSERT_EQ(::mount("tmpfs", small.path().c_str(), "tmpfs", 0, "size=64k"), 0);
    // Declared after small, so it is destroyed first and unmounts before the TempDir goes, also
    // when an ASSERT returns early.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small.path()};

    const std::string big = trash.plant("big.bin", small / "sub/big.bin", std::string(1 << 20, 'b'));
    // 1 MiB does not fit into 64 KiB, so the copy runs out of space. The file and its info must
    // both stay, and no cut-short target may remain.
    const Status full = recycle_bin_item_verb(big, "undelete");
    ASSERT_FALSE(full);
    EXPECT_EQ(fs::file_size(big), 1u << 20);
    EXPECT_TRUE(fs::exists(trash.root / "Trash/info/big.bin.trashinfo"));
    EXPECT_FALSE(fs::exists(small / "sub/big.bin"));

    const std::string fits = trash.plant("fits.txt", small / "sub/fits.txt", "fits");
    ASSERT_TRUE(recycle_bin_item_verb(fits, "undelete"));
    EXPECT_EQ(read_text(small / "sub/fits.txt"), "fits");
    // Once the copy is whole, both halves of the pair leave the bin.
    EXPECT_FALSE(fs::exists(fits));
    EXPECT_FALSE(fs::exists(trash.root / "Trash/info/fits.txt.trashinfo"));
}

}  // namespace
}  // namespace tovimar
