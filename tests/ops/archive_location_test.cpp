/*
 * Pins how an archive URL splits into an archive path and an inner path, how the two are joined
 * again, and how inner paths step up and down. The parser tidies its input, so several different
 * texts give the same location. A refusal comes back as an empty optional.
 */
#include "ops/archive_location.h"

#include <gtest/gtest.h>

#include "ops/archive_listing.h"

namespace tovimar {
namespace {

TEST(ArchiveLocationParse, TableOfLocations) {
    // The first '!' ends the archive path, so /tmp/a!b.zip!/c gives /tmp/a and b.zip!/c. Outer
    // blanks and the inner path's outer slashes are dropped, a missing '!' means the root, a blank
    // archive path is refused, and the scheme must be lower case.
    const std::pair<const char*, std::optional<ArchiveLocation>> cases[] = {
        {"archive:///tmp/a.zip!", ArchiveLocation{"/tmp/a.zip", ""}},
        {"archive:///tmp/a.zip!/", ArchiveLocation{"/tmp/a.zip", ""}},
        {"archive:///tmp/a.zip!/docs/x/", ArchiveLocation{"/tmp/a.zip", "docs/x"}},
        {"archive:///tmp/a!b.zip!/c", ArchiveLocation{"/tmp/a", "b.zip!/c"}},
        {"archive:///tmp/a.zip", ArchiveLocation{"/tmp/a.zip", ""}},
        {"  archive://C:/t/x.zip!/docs/ \n", ArchiveLocation{"C:/t/x.zip", "docs"}},
        {"archive://C:/t/x.zip", ArchiveLocation{"C:/t/x.zip", ""}},
        {"archive:// !/x", std::nullopt},
        {"archive://!/x", std::nullopt},
        {"ARCHIVE:///tmp/a.zip!", std::nullopt},
        {"/tmp/a.zip", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_archive_url(text), expected);
    }
}

TEST(ArchiveLocationParse, ReadsBackWhatArchiveUrlWrites) {
    for (const char* inner : {"", "docs", "docs/sub dir"}) {
        const auto parsed = parse_archive_url(archive_url("/tmp/my files/a.zip", inner));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->archive, "/tmp/my files/a.zip");
        EXPECT_EQ(parsed->inner, inner);
    }
}

TEST(ArchiveLocationInnerPaths, ParentAndChild) {
    // The root is the empty string and has no parent, while a top-level name has the root as its
    // parent.
    EXPECT_EQ(archive_inner_parent(""), std::nullopt);
    EXPECT_EQ(archive_inner_parent("docs"), "");
    EXPECT_EQ(archive_inner_parent("docs/x"), "docs");
    EXPECT_EQ(archive_inner_parent("docs/x/y/"), "docs/x");
    EXPECT_EQ(archive_child_path("", "docs"), "docs");
    EXPECT_EQ(archive_child_path("docs", "x"), "docs/x");
}

TEST(ArchiveLocationExtensions, KnownArchivesInAnyCase) {
    for (const char* ext :
         {"zip", "ZIP", "7z", "rar", "tar", "tgz", "tbz2", "txz", "gz", "Bz2", "xz", "zst"}) {
        EXPECT_TRUE(is_archive_extension(ext)) << ext;
    }
    // The argument is the last extension alone: gz passes, but tar.gz as a whole does not.
    for (const char* ext : {"", "txt", "zipx", "tar.gz", "jar"}) {
        EXPECT_FALSE(is_archive_extension(ext)) << ext;
    }
}

}  // namespace
}  // namespace tovimar
