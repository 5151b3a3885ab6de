/*
 * Extracts single ZIP entries into the preview cache and checks the size limit, the cache path and
 * the refusals. The cache folder depends on the archive's modification time, so a changed archive
 * is extracted again instead of being served from the old copy. A data folder set up at the start
 * of each test holds the cache. The last test runs the same extraction through a channel.
 */
#include "ops/archive_preview.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/temp_data_dir.h"
#include "support/temp_dir.h"
#include "support/zip_fixtures.h"

namespace tovimar {
namespace {

using testing::read_text;
using testing::TempDataDir;
using testing::TempDir;

// A ZIP holding one entry of `size` zero bytes.
void write_zero_zip(const std::string& path, const std::string& name, uint64_t size) {
    // The zeros are written in pieces of at most 1 MiB, so the script never holds the whole entry.
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(testing::run_python(
        "import sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    with z.open(sys.argv[2], 'w', force_zip64=False) as f:\n"
        "        left = int(sys.argv[3])\n"
        "        while left: n = min(left, 1 << 20); f.write(bytes(n)); left -= n\n",
        {path, name, std::to_string(size)}));
}

TEST(ArchivePreviewExtract, TheLimitIs256MiBExactly) {
    TempDataDir data;
    TempDir dir;
    const uint64_t limit = 268435456;
    write_zero_zip(dir / "exact.zip", "e.bin", limit);
    Result<std::string> exact = extract_archive_entry_for_preview(dir / "exact.zip", "e.bin");
    ASSERT_TRUE(exact) << exact.error().message;
    struct stat info {};
    ASSERT_EQ(::stat(exact->c_str(), &info), 0);
    EXPECT_EQ(static_cast<uint64_t>(info.st_size), limit);
    // Frees 256 MiB of disk before the second archive is made and tried.
    ASSERT_EQ(::unlink(exact->c_str()), 0);

    // One byte over is refused. The message rounds to whole megabytes, so both numbers read 256.
    write_zero_zip(dir / "over.zip", "o.bin", limit + 1);
    Result<std::string> over = extract_archive_entry_for_preview(dir / "over.zip", "o.bin");
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message,
              "entry too large (256 MB > 256 MB); extract locally to preview");
}

TEST(ArchivePreviewExtract, CachesPerArchiveVersion) {
    TempDataDir data;
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"docs/a.txt", "one"}}));
    // Looking in the cache does not extract: before the first extraction there is no path to give.
    EXPECT_EQ(cached_archive_entry_path(zip, "docs/a.txt"), std::nullopt);
    Result<std::string> first = extract_archive_entry_for_preview(zip, "docs/a.txt");
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_EQ(read_text(*first), "one");
    EXPECT_EQ(*first, archive_preview_dir(zip) + "/docs/a.txt");
    EXPECT_TRUE(first->starts_with(data / "cache/archive-preview/"));
    // The key joins the folder and the entry name with a NUL byte, which no path can contain. It
    // is built with a count because a plain "\0" literal would add nothing to the string.
    EXPECT_EQ(archive_extract_key(zip, "docs/a.txt"),
              archive_preview_dir(zip) + std::string(1, '\0') + "docs/a.txt");
    EXPECT_EQ(cached_archive_entry_path(zip, "docs/a.txt"), *first);

    // A new modification time: a new cache folder, extracted again.
    const struct timeval later[2] = {{2000000000, 0}, {2000000000, 0}};
    ASSERT_EQ(::utimes(zip.c_str(), later), 0);
    Result<std::string> second = extract_archive_entry_for_preview(zip, "docs/a.txt");
    ASSERT_TRUE(second);
    // The content is unchanged, so only the path can show that the new time led to a new folder.
    EXPECT_NE(*second, *first);
    EXPECT_EQ(read_text(*second), "one");

    // A name that climbs out with ".." is refused as unsafe, which is a different error from a
    // name the archive lacks.
    const std::pair<const char*, const char*> refusals[] = {
        {"../a.txt", "archive entry path is unsafe: ../a.txt"},
        {"docs/none.txt", "not found in archive: docs/none.txt"},
    };
    for (const auto& [inner, text] : refusals) {
        Result<std::string> refused = extract_archive_entry_for_preview(zip, inner);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message, text);
    }
}

TEST(ArchivePreviewExtract, WorkerSendsOneResult) {
    TempDataDir data;
    TempDir dir;
    const std::string zip = dir / "a.zip";
    ASSERT_TRUE(testing::write_zip(zip, {{"a.txt", "one"}}));
    auto channel = std::make_shared<Channel<Result<std::string>>>();
    run_archive_entry_extract(zip, "a.txt", channel);
    std::optional<Result<std::string>> result = channel->recv();
    // The optional says that something was received, and the Result inside it says that the
    // extraction worked.
    ASSERT_TRUE(result && *result);
    EXPECT_EQ(read_text(**result), "one");
    // The closed channel tells a receiver that no second result will follow.
    EXPECT_TRUE(channel->closed());
}

}  // namespace
}  // namespace tovimar
