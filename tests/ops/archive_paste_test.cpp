/*
 * Pastes entries of crafted ZIPs into a folder on disk, or extracts them for preview, and checks
 * the bytes that arrive. Paste answers with a list of errors and a count of files, while the
 * preview gives one path or one error. The awkward inputs are folders without content, names that
 * are not UTF-8, and entries that share their data.
 */
#include "ops/archive_paste.h"

#include <gtest/gtest.h>

#include "ops/archive_preview.h"
#include "platform/fs.h"
#include "support/temp_data_dir.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDir;

TEST(ArchivePaste, EmptyFoldersAndNamesThatAreNotUtf8ArriveAsTheyAre) {
    TempDir dir;
    const std::string zip = dir / "a.zip";
    // "Dos" has no trailing slash, so this attribute alone marks it as a folder; "empty/" is
    // marked by its name.
    constexpr uint32_t kDosFolder = 0x10;
    ASSERT_TRUE(testing::write_crafted_zip(zip, {{"empty/", ""},
                                                 {"Dos", "", 0, kDosFolder},
                                                 {"\xFF.txt", "first"},
                                                 {"\xFE.txt", "second"}}));
    ASSERT_TRUE(create_dirs(dir / "to"));
    const ArchivePasteResult pasted =
        paste_archive_entries({zip, {"empty", "Dos", "\xFF.txt", "\xFE.txt"}, dir / "to"});
    // front() is evaluated only when the assertion fails, which is when the list has an element.
    ASSERT_TRUE(pasted.errors.empty()) << pasted.errors.front();
    // Four entries are pasted, but the two folders are left out of the count.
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
    // Neither byte can occur in UTF-8, so putting a replacement character in its place would give
    // both entries the same name. The differing contents show which entry was really read.
    for (const auto& [inner, content] :
         {std::pair<std::string, std::string>{"\xFF.txt", "first"}, {"\xFE.txt", "second"}}) {
        Result<std::string> shown = extract_archive_entry_for_preview(zip, inner);
        ASSERT_TRUE(shown) << shown.error().message;
        EXPECT_EQ(read_text(*shown), content);
    }
}

// 100 directory records that all point at one entry's 8 MiB of deflated zeros: 800 MiB from
// 10 KB, the shape of a ZIP bomb.
constexpr const char* kOverlappingZip = R"(import io, struct, sys, zipfile
buffer = io.BytesIO()
with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('b000', bytes(8 << 20))
data = buffer.getvalue()
end = data.rindex(b'PK\x05\x06')
size, offset = struct.unpack('<II', data[end + 12:end + 20])
record = data[offset:offset + size]
records = b''.join(record.replace(b'b000', b'b%03d' % i) for i in range(100))
tail = struct.pack('<4s4H2IH', b'PK\x05\x06', 0, 0, 100, 100, len(records), offset, 0)
open(sys.argv[1], 'wb').write(data[:offset] + records + tail)
)";

TEST(ArchivePaste, EntriesSharingTheirDataAreRefusedBeforeAnythingIsWritten) {
    testing::TempDataDir data;
    TempDir dir;
    const std::string zip = dir / "bomb.zip";
    ASSERT_TRUE(testing::run_python(kOverlappingZip, {zip}));
    ASSERT_TRUE(create_dirs(dir / "to"));
    std::vector<std::string> names;
    // The names must match the records the script writes, b000 to b099: 7 becomes b007 and 42
    // becomes b042.
    for (int i = 0; i < 100; ++i) names.push_back("b0" + std::string(i < 10 ? "0" : "") + std::to_string(i));
    const ArchivePasteResult pasted = paste_archive_entries({zip, names, dir / "to"});
    // Comparing the whole list also requires a single error for the archive, not one for each of
    // the 100 names.
    ASSERT_EQ(pasted.errors, std::vector<std::string>{"archive is malformed (overlapping entries)"});
    EXPECT_EQ(pasted.files, 0u);
    // -A lists dot names too, so a hidden temporary file would show up here.
    EXPECT_EQ(testing::capture_argv({"ls", "-A", dir / "to"}), "");
    // One entry alone is whole, and the preview shows it.
    Result<std::string> shown = extract_archive_entry_for_preview(zip, "b042");
    ASSERT_TRUE(shown) << shown.error().message;
    EXPECT_EQ(read_text(*shown), std::string(8 << 20, '\0'));
}

}  // namespace
}  // namespace tovimar
