/*
 * Checks the text taken out of office documents and the summary shown for them, using prepared
 * fixtures and small ZIP files written by hand. The extraction tests cover the length limit, the
 * search limit and the markup and entity steps on their own. The summary tests then look for
 * fragments of the finished preview, including the messages for content that cannot be read.
 */
#include "preview/office_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/utf8.h"
#include "preview/office_document_text.h"
#include "support/preview_fixture_files.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::preview_fixture;
using testing::TempDir;

// Each match needs a newline before it, so a matching first line of the text is not counted.
// Moving on by one byte after a hit still finds the very next line.
size_t count_lines_starting(const std::string& text, const std::string& start) {
    size_t count = 0;
    for (size_t pos = 0; (pos = text.find("\n" + start, pos)) != std::string::npos; ++pos) ++count;
    return count;
}

TEST(OfficeDocumentText, DocumentTextIsDecodedOnceAndCutAtACharacter) {
    // The same document stored, deflated, and deflated with its sizes after the data.
    for (const char* name : {"stored.docx", "deflated.docx", "streamed.docx"}) {
        SCOPED_TRACE(name);
        const auto document = office_document_text(preview_fixture(name));
        ASSERT_TRUE(document.ok()) << document.error().message;
        EXPECT_TRUE(document->truncated);
        // The expected text still holds "&lt;" and "&amp;" as written, which shows that entities
        // are decoded in one pass. A second pass would turn them into "<" and "&".
        EXPECT_TRUE(
            document->text.starts_with("Fixture heading &lt; and &amp; kept\nSecond paragraph\n"
                                       "\xE4\xB8\xAD"))
            << document->text.substr(0, 80);
        ASSERT_TRUE(document->text.ends_with("…"));
        // The ellipsis takes three bytes in UTF-8 and comes on top of the 4096-byte limit, so it
        // is removed before measuring.
        const std::string shown = document->text.substr(0, document->text.size() - 3);
        EXPECT_LE(shown.size(), 4096u);
        // The lower bound allows for the few bytes given up to end on a whole character, but not
        // for a much earlier cut.
        EXPECT_GT(shown.size(), 4090u);
        EXPECT_TRUE(is_valid_utf8(shown));
        // These bytes are U+FFFD, which would appear if a split character had been replaced
        // instead of left out.
        EXPECT_EQ(shown.find("\xEF\xBF\xBD"), std::string::npos);
    }

    const auto odt = office_document_text(preview_fixture("stored.odt"));
    ASSERT_TRUE(odt.ok()) << odt.error().message;
    EXPECT_EQ(odt->text, "Open document text");
    EXPECT_FALSE(odt->truncated);
}

// A stored local header for `name` with `size` bytes of data following it.
std::string local_header(const std::string& name, uint32_t size) {
    // The explicit length keeps this to the four signature bytes. The rest of the 30-byte header
    // stays zero, and a zero method field means stored.
    std::string header("PK\x03\x04", 4);
    header.resize(30, '\0');
    // Writes the compressed size in little-endian order: 64 MiB is 0x04000000 and becomes 00 00 00
    // 04. The shift binds tighter than the mask.
    for (int i = 0; i < 4; ++i) header[18 + i] = static_cast<char>(size >> (8 * i) & 0xFF);
    // Only the low byte of the name length is written, so names must be shorter than 256 bytes.
    header[26] = static_cast<char>(name.size());
    return header + name;
}

TEST(OfficeDocumentText, ADocumentPartBeyondTheFirst64MibIsNotRead) {
    TempDir dir;
    const std::string document = "<w:t>late text</w:t>";
    const uint32_t filler = 64u << 20;
    const std::string path = dir.write("huge.docx", local_header("media/big.bin", filler));
    // Growing the file supplies the filler data without writing it. The next header then starts at
    // 64 MiB + 43 bytes, as the first header takes 30 bytes and its name 13.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) + filler);  // sparse
    // Append mode puts the part after the grown area, and the temporary stream closes at the end
    // of the statement, before the file is read.
    std::ofstream(path, std::ios::binary | std::ios::app)
        << local_header("word/document.xml", static_cast<uint32_t>(document.size())) << document;
    const auto text = office_document_text(path);
    ASSERT_FALSE(text.ok());
    EXPECT_TRUE(
        text.error().message.starts_with("word/document.xml not found in the ZIP local header"));
    // The same part within the limit is found.
    const std::string small = dir.write(
        "small.docx",
        local_header("media/big.bin", 16) + std::string(16, 'x') +
            local_header("word/document.xml", static_cast<uint32_t>(document.size())) + document);
    EXPECT_EQ(office_document_text(small)->text, "late text");
}

TEST(OfficeDocumentText, MarkupAndEntities) {
    // Tags turn into line breaks, runs of blanks shrink to one space, leading blanks go, and a
    // lone ">" is dropped.
    const std::pair<std::string, std::string> strip_cases[] = {
        {"<a>x</a><b> y \t z </b>", "x\ny z "},
        {"  lead<t/>", "lead\n"},
        {"a > b", "a b"},
    };
    for (const auto& [xml, text] : strip_cases) EXPECT_EQ(strip_markup(xml, 6144), text) << xml;
    // With a limit of 6144 the result is 6145 bytes long, so the stop comes one past the limit.
    EXPECT_EQ(strip_markup(std::string(10000, 'x'), 6144).size(), 6145u);
    // Output is not decoded again, so "&amp;lt;" stops at "&lt;". An ampersand without a known
    // name and a semicolon stays as it is.
    const std::pair<std::string, std::string> entity_cases[] = {
        {"&amp;lt;", "&lt;"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"& &amp &amp;", "& &amp &"},
    };
    for (const auto& [raw, text] : entity_cases) EXPECT_EQ(decode_xml_entities(raw), text) << raw;
}

TEST(OfficeSummary, WordSpreadsheetAndPresentationSummaries) {
    TempDir dir;
    const std::string not_zip = dir.write("plain.docx", "just text, no container");
    // Every fragment must occur somewhere in the preview; their order and the text between them
    // are not checked.
    const struct Case {
        std::string path;
        std::vector<std::string> fragments;
    } cases[] = {
        {preview_fixture("stored.docx"),
         {"Office · Word / document (.docx)\nSize: ", "\ncontainer: OOXML / ODF (ZIP)\n",
          "\n\n-- Text preview --\n(truncated to ~4KB)\nFixture heading &lt; and &amp; kept\n"}},
        {preview_fixture("deflated.docx"),
         {"\n\n-- Text preview --\n(truncated to ~4KB)\nFixture heading &lt; and &amp; kept\n"}},
        {preview_fixture("bzip2.docx"),
         {"\ntext preview: unsupported ZIP compression method: 12\n"
          "(document XML parts detected, but only stored and DEFLATE-compressed entries can be "
          "inflated here)\n"}},
        {not_zip,
         {"\ncontainer: not recognized as ZIP (can still open with system)\n",
          "\ntext preview: word/document.xml not found in the ZIP local header"}},
        {preview_fixture("book.xlsx"),
         {"Office · Excel / spreadsheet (.xlsx)",
          "\nworksheets (scanned): 12\nsample parts:\n"
          "  - xl/styles.xml\n  - xl/worksheets/sheet1.xml\n",
          "  - xl/worksheets/sheet7.xml\n\ncell text not rendered; this is a structure/metadata "
          "preview.\n"}},
        {preview_fixture("slides.pptx"),
         {"Office · PowerPoint / presentation (.pptx)",
          "\nslides (scanned): 3\nsample parts:\n"
          "  - ppt/slides/slide1.xml\n  - ppt/slides/slide2.xml\n  - ppt/slides/slide3.xml\n\n"
          "slide content not rendered; this is a structure/metadata preview.\n"}},
    };
    for (const auto& c : cases) {
        const auto text = office_preview_text(c.path);
        ASSERT_TRUE(text.ok()) << text.error().message;
        for (const auto& fragment : c.fragments) {
            EXPECT_NE(text->find(fragment), std::string::npos) << fragment << "\n--- in:\n"
                                                               << *text;
        }
        EXPECT_TRUE(text->ends_with(
            "\n\ntext/metadata preview. Enter / double-click opens with the system app."));
    }
    // The sample list stops at eight parts, here the styles and sheets 1 to 7, although 12
    // worksheets are counted.
    EXPECT_EQ(count_lines_starting(*office_preview_text(preview_fixture("book.xlsx")), "  - "), 8u);
}

TEST(OfficeSummary, LegacyFilesAndFailures) {
    TempDir dir;
    // The content is only zeros, so the summary rests on the extension, shown in lower case, and
    // the size: 2048 / 1024 = 2.0 KB.
    const std::string legacy = dir.write("Old.DOC", std::string(2048, '\0'));
    EXPECT_EQ(*office_preview_text(legacy),
              "Office - legacy binary (.doc)\nSize: 2.0 KB\n\nMetadata preview only; no text "
              "extraction.\nEnter / double-click opens it with the system app.");
    EXPECT_EQ(office_preview_text(dir / "missing.xlsx").error().message,
              "cannot read: No such file or directory");
    EXPECT_EQ(office_preview_text(dir.write("empty.pptx", "")).error().message, "empty file");
}

}  // namespace
}  // namespace tovimar
