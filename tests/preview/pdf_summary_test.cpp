/*
 * Checks what a PDF preview says without rendering a page: version, size, estimated page count,
 * title and author. The page estimate and the info strings are first tried on short texts, where
 * their limits are easy to hit. Whole summaries then come from fixtures and from tiny broken
 * files, with PATH replaced where the install hint is expected.
 */
#include "preview/pdf_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "preview/preview_size_text.h"
#include "support/preview_fixture_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::preview_fixture;
using testing::ScopedEnv;
using testing::TempDir;

// The spaces leave room for a whole 120-byte window after a page tree entry near the end of the
// text.
std::string padded(const std::string& text) { return text + std::string(200, ' '); }

TEST(PdfSummary, PageEstimateIsTheLargestCountOfAWholePageTreeWindow) {
    // The larger of 3 and 10 wins. A single /Page does not count, and 4294967296 does not fit in
    // 32 bits, so it is skipped rather than wrapped. The window runs from the slash of "/Type":
    // with 98 spaces the last character fills bytes 119 to 121 and byte 120 falls inside it, while
    // with 99 it starts at 120 and the 9 is read.
    const std::pair<std::string, std::optional<uint32_t>> cases[] = {
        {padded("<< /Type /Pages /Count 3 >> << /Type/Pages /Kids [] /Count\n 10 >>"), 10},
        {padded("<< /Type /Page /Count 5 >>"), std::nullopt},
        {padded("<< /Type /Pages /Count 4294967296 >> << /Type /Pages /Count 4294967295 >>"),
         4294967295u},
        {padded("<< /Type /Pages /Count x >>"), std::nullopt},
        {"<< /Type /Pages /Count 7 >>", std::nullopt},  // fewer than 120 bytes after "/Type"
        // The window would end inside a three-byte character.
        {"/Type /Pages /Count 9" + std::string(98, ' ') + "\xE4\xB8\xAD", std::nullopt},
        {"/Type /Pages /Count 9" + std::string(99, ' ') + "\xE4\xB8\xAD", 9},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(pdf_page_count_estimate(text), count) << text.substr(0, 60);
    }
}

TEST(PdfSummary, InfoStringsAreLiteralStringsOnly) {
    const std::string long_title = "/Title (" + std::string(130, 'a') + "\xC3\xA9" + ")";
    const struct Case {
        std::string text;
        std::optional<std::string> title;
    } cases[] = {
        {"/Title  (Three \\(test\\) pages) /Title (Later)", "Three (test) pages"},
        {"/Title <FEFF0041>", std::nullopt},
        {"/Title 5 0 R", std::nullopt},
        {"/Title (   )", std::nullopt},
        {"/Title (unclosed", "unclosed"},
        {long_title, std::string(120, 'a')},
        {"/Title (" + std::string(119, 'b') + "\xC3\xA9\xC3\xA9)",
         std::string(119, 'b') + "\xC3\xA9"},
        {"no key here", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(pdf_info_string(c.text, "/Title"), c.title) << c.text;
}

TEST(PdfSummary, SummariesOfGeneratedPdfs) {
    const std::string three = preview_fixture("three-pages.pdf");
    // Taken from the file itself, so a rebuilt fixture of another size does not break the test.
    const std::string size = format_preview_size(std::filesystem::file_size(three));
    EXPECT_EQ(*pdf_preview_text(three, false),
              "PDF - version ~1.4\nSize: " + size +
                  "\npages (est.): 3\nTitle: Three (test) pages\nAuthor: Tovimar fixtures\n\n"
                  "Enter / Open views it in the system reader.");
    const std::pair<std::string, std::string> cases[] = {
        {"count-3-10.pdf", "\npages (est.): 10\n"},
        {"tail-pages.pdf", "\npages (est.): could not parse reliably from catalog\n"},
        {"hex-title.pdf", "PDF - version ~1.7\n"},
    };
    for (const auto& [name, fragment] : cases) {
        const auto text = pdf_preview_text(preview_fixture(name), false);
        ASSERT_TRUE(text.ok()) << text.error().message;
        EXPECT_NE(text->find(fragment), std::string::npos) << *text;
    }
    const std::string hex = *pdf_preview_text(preview_fixture("hex-title.pdf"), false);
    // A title that cannot be read leaves its line out altogether instead of showing an empty one.
    EXPECT_EQ(hex.find("Title:"), std::string::npos) << hex;
    EXPECT_EQ(hex.find("Author:"), std::string::npos) << hex;
    // This uses the PATH of the test run. Without a PDF tool there, the install hint would follow
    // this sentence, as in the next test.
    EXPECT_TRUE(pdf_preview_text(three, true)->ends_with("\n\nSystem thumbnail preview shown."));
}

TEST(PdfSummary, FailuresAndTheInstallHintWithoutTools) {
    TempDir dir;
    EXPECT_EQ(pdf_preview_text(dir.write("fake.pdf", "%PS-Adobe"), false).error().message,
              "not a valid PDF (missing %PDF- header)");
    EXPECT_EQ(pdf_preview_text(dir.write("empty.pdf", ""), false).error().message, "empty file");
    // The header is enough to count as a PDF, and a version that cannot be read shows as "?"
    // instead of failing.
    EXPECT_EQ(*pdf_preview_text(dir.write("short.pdf", "%PDF-1."), false),
              "PDF - version ~?\nSize: 7 B\npages (est.): could not parse reliably from catalog\n\n"
              "Enter / Open views it in the system reader.");
    ScopedEnv env;
    // The directory holds only the small files written above and no tool, so the hint must appear.
    env.set("PATH", dir.path());
    EXPECT_TRUE(pdf_preview_text(preview_fixture("three-pages.pdf"), true)
                    ->ends_with("\n\nSystem thumbnail preview shown.\n\n Install Poppler "
                                "(`pdftoppm`) or MuPDF (`mutool`) and add it to PATH; Yazi relies "
                                "on external previewers too."));
}

}  // namespace
}  // namespace tovimar
