// A FIFO under the cursor must never block a summary: none of them reads from it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "preview/archive_summary.h"
#include "preview/font_summary.h"
#include "preview/media_summary.h"
#include "preview/office_document_text.h"
#include "preview/office_summary.h"
#include "preview/pdf_summary.h"
#include "preview/text_preview.h"
#include "support/hang_guard.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::HangGuard;
using testing::TempDir;

// The check is an EXPECT because a fatal gtest assertion may only stand in a function that returns
// void. Each call needs a fresh name, as mkfifo fails on an existing path.
std::string fifo(const TempDir& dir, const std::string& name) {
    const std::string path = dir / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// Folds both outcomes into one string, so a summary that unexpectedly succeeds shows up as "ok"
// against the wanted message.
template <typename T>
std::string text_or_error(const Result<T>& result) {
    return result.ok() ? "ok" : result.error().message;
}

TEST(SpecialFileSummaries, AFifoUnderAnyNameIsNeverRead) {
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // the guard must exist before the first summary runs.
    const HangGuard guard(60);
    TempDir dir;
    EXPECT_EQ(text_or_error(archive_preview_text(fifo(dir, "a.zip"))), "empty file");
    EXPECT_EQ(text_or_error(office_preview_text(fifo(dir, "b.xlsx"))), "empty file");
    EXPECT_EQ(text_or_error(pdf_preview_text(fifo(dir, "c.pdf"), false)), "empty file");
    EXPECT_EQ(text_or_error(media_preview_text(fifo(dir, "d.mp4"), false)), "empty file");
    // Text preview succeeds with empty text where the four summaries above report an error.
    EXPECT_EQ(text_preview(fifo(dir, "e.txt"))->text, "");
    EXPECT_EQ(
        text_or_error(office_document_text(fifo(dir, "f.docx"))),
        "word/document.xml not found in the ZIP local header (central directory may be at EOF "
        "beyond the scanned prefix)");
    // The font summary also succeeds, giving a size of 0 B and a note in place of the family name.
    EXPECT_EQ(*font_preview_text(fifo(dir, "g.ttf")),
              "font - .ttf - 0 B\nfamily name: could not parse name table (not TTF/OTF or "
              "corrupt)\nsample: ABCDEFG abcdefg 0123456789 AaBb\n(full glyph rasterization "
              "deferred; Open hands off to the system font viewer)");
}

}  // namespace
}  // namespace tovimar
