#include "ops/archive_paste.h"

#include <gtest/gtest.h>

#include "ops/archive_preview.h"
#include "platform/fs.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

TEST(ArchivePaste, EmptyFoldersAndNamesThatAreNotUtf8ArriveAsTheyAre) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    constexpr uint32_t kDosFolder = 0x10;
    ASSERT_TRUE(testing::write_crafted_zip(zip, {{"empty/", ""},
                                                 {"Dos", "", 0, kDosFolder},
                                                 {"\xFF.txt", "first"},
                                                 {"\xFE.txt", "second"}}));
    ASSERT_TRUE(create_dirs(dir / "to"));
    const ArchivePasteResult pasted =
        paste_archive_entries({zip, {"empty", "Dos", "\xFF.txt", "\xFE.txt"}, dir / "to"});
    ASSERT_TRUE(pasted.errors.empty()) << pasted.errors.front();
    EXPECT_EQ(pasted.files, 2u);
    EXPECT_TRUE(is_folder_on_disk(dir / "to/empty"));
    EXPECT_TRUE(is_folder_on_disk(dir / "to/Dos"));
    EXPECT_EQ(read_text(dir / "to/\xFF.txt"), "first");
    EXPECT_EQ(read_text(dir / "to/\xFE.txt"), "second");
}

TEST(ArchivePaste, PreviewShowsEachCollidingNameItsOwnEntry) {
    testing::TempDataDir data;
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_crafted_zip(zip, {{"\xFF.txt", "first"}, {"\xFE.txt", "second"}}));
    for (const auto& [inner, content] :
         {std::pair<std::string, std::string>{"\xFF.txt", "first"}, {"\xFE.txt", "second"}}) {
        Result<std::string> shown = extract_archive_entry_for_preview(zip, inner);
        ASSERT_TRUE(shown) << shown.error().message;
        EXPECT_EQ(read_text(*shown), content);
    }
}

}  // namespace
}  // namespace tovimar
