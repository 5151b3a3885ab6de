/*
 * Runs the ZIP name scan on raw bytes and the archive preview on real files, then compares counts,
 * names and text lines. The scan is exercised alone first, including on cut-off input, because the
 * preview's ZIP lines and entry names report the same kind of count and capped list. The second
 * test goes through one table of archives, some from fixtures and some written to a temporary
 * folder as bare signatures.
 */
#include "preview/archive_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "preview/preview_size_text.h"
#include "preview/zip_entry_scan.h"
#include "support/preview_fixture_files.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::preview_fixture;
using testing::TempDir;

bool has_line(const std::string& text, const std::string& line) {
    // Newlines around both strings make this match whole lines, the first and last included, so
    // "format: tar" is not found inside a longer line.
    return ("\n" + text + "\n").find("\n" + line + "\n") != std::string::npos;
}

TEST(ZipEntryScan, CountsEveryRecordAndKeepsTheFirstHundredNames) {
    const std::string bytes = testing::read_text(preview_fixture("archive.zip"));
    const ZipEntryScan scan = scan_zip_entry_names(bytes);
    EXPECT_EQ(scan.count, 250u);
    ASSERT_EQ(scan.names.size(), 100u);
    EXPECT_EQ(scan.names.front(), "folder/entry-000.txt");
    EXPECT_EQ(scan.names.back(), "folder/entry-099.txt");
    // Without the central directory the local headers are counted instead.
    const size_t directory = bytes.find("PK\x01\x02");
    EXPECT_EQ(scan_zip_entry_names(std::string_view(bytes).substr(0, directory)).count, 250u);
    // A record whose name runs past the end ends the scan (records are 46 + 20 bytes here).
    EXPECT_EQ(
        scan_zip_entry_names(std::string_view(bytes).substr(0, directory + 66 * 3 + 50)).count, 3u);
}

TEST(ArchiveSummary, FormatFromTheSignatureAndTheScannedEntries) {
    TempDir dir;
    // The explicit length keeps the zero byte inside the signature; built from the literal alone,
    // the string would end there.
    const std::string seven = dir.write("a.7z", std::string("7z\xBC\xAF\x27\x1C\x00\x04", 8));
    const std::string rar = dir.write("a.rar", std::string("Rar!\x1A\x07\x01\x00", 8));
    const std::string junk = dir.write("junk.zip", "not an archive at all");
    const struct Case {
        std::string path;
        std::vector<std::string> lines;
        size_t names;
    } cases[] = {
        {preview_fixture("archive.zip"),
         {"archive - .zip", "format: ZIP family (jar/apk etc.)",
          "central directory entries (scanned): 250", "showing first 100 of ~250 entries"},
         100},
        {preview_fixture("big-cd.zip"),
         {"format: ZIP family (jar/apk etc.)", "central directory entries (scanned): 4",
          "(first 8.0 MB scanned)"},
         4},
        {preview_fixture("archive.tar"),
         {"archive - .tar", "format: tar", "(full tar listing deferred; metadata only)"},
         0},
        {preview_fixture("archive.tar.gz"), {"archive - .gz", "format: gzip"}, 0},
        {seven, {"format: 7z", "(7z listing needs a dedicated parser; metadata only)"}, 0},
        {rar, {"format: RAR", "(RAR listing needs a dedicated parser; metadata only)"}, 0},
        {junk, {"format: not recognized from header (can still open with system)"}, 0},
    };
    for (const auto& c : cases) {
        const auto summary = archive_preview_text(c.path);
        ASSERT_TRUE(summary.ok()) << summary.error().message;
        for (const auto& line : c.lines)
            EXPECT_TRUE(has_line(summary->text, line)) << summary->text;
        // The names stop at 100 while the text still reports 250; formats that are only recognized
        // give no names.
        EXPECT_EQ(summary->entry_names.size(), c.names) << c.path;
        const std::string size = format_preview_size(std::filesystem::file_size(c.path));
        EXPECT_TRUE(has_line(summary->text, "Size: " + size)) << summary->text;
        EXPECT_TRUE(
            summary->text.ends_with("\n\nEnter / Open hands off to the system association."));
    }
    EXPECT_EQ(archive_preview_text(dir.write("empty.zip", "")).error().message, "empty file");
}

}  // namespace
}  // namespace tovimar
