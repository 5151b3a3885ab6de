/*
 * Checks the small text helpers of the preview body: paging, tab widths, shortened archive names,
 * the header title and the pin tooltip. The helpers are called directly with values at and just
 * past their limits.
 */
#include "preview/preview_body_text.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

std::string numbered_lines(int count, const char* end = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + end;
    return text;
}

TEST(TextPreviewPage, EightyLinesAPageClampedToTheCount) {
    const std::string text = numbered_lines(161);
    const struct Case {
        uint32_t asked, page, count;
        std::string first;
    } cases[] = {{0, 1, 3, "line 1\n"}, {2, 2, 3, "line 81\n"}, {3, 3, 3, "line 161"},
                 {9, 3, 3, "line 161"}};
    for (const auto& c : cases) {
        const TextPage page = text_preview_page(text, c.asked);
        EXPECT_EQ(page.page, c.page) << c.asked;
        EXPECT_EQ(page.count, c.count);
        EXPECT_EQ(page.text.substr(0, c.first.size()), c.first);
    }
    EXPECT_EQ(text_preview_page(numbered_lines(80, "\r\n"), 1).count, 1u);
    EXPECT_EQ(text_preview_page(numbered_lines(80, "\r\n"), 1).text.find('\r'), std::string::npos);
    EXPECT_EQ(text_preview_page("", 5).count, 1u);
    EXPECT_EQ(text_preview_page(numbered_lines(81), 2).text, "line 81");
}

TEST(TextPreviewPage, TabsBecomeOneToSixteenSpaces) {
    // The width is clamped: 0 gives one space and 40 gives sixteen.
    EXPECT_EQ(expand_preview_tabs("a\tb", 0), "a b");
    EXPECT_EQ(expand_preview_tabs("a\tb", 4), "a    b");
    EXPECT_EQ(expand_preview_tabs("a\tb", 40), "a" + std::string(16, ' ') + "b");
}

TEST(PreviewBodyText, ArchiveNamesHeaderTitleAndPinTooltip) {
    const std::string name72(72, 'n');
    EXPECT_EQ(shown_archive_entry_name(name72), name72);
    EXPECT_EQ(shown_archive_entry_name(name72 + "x"), name72 + "\u2026");
    // Characters, not bytes: 73 two-byte letters keep 72 of them.
    std::string wide;
    for (int i = 0; i < 73; ++i) wide += "\u00e9";
    // 72 letters of two bytes each make the 144 bytes kept.
    EXPECT_EQ(shown_archive_entry_name(wide), wide.substr(0, 144) + "\u2026");

    EXPECT_EQ(preview_header_title(std::string("/home/u/a.txt")), "a.txt");
    // The root has no file name, so the path itself is the title, while an empty path has none.
    EXPECT_EQ(preview_header_title(std::string("/")), "/");
    EXPECT_EQ(preview_header_title(std::string("")), std::nullopt);
    EXPECT_EQ(preview_header_title(std::nullopt), std::nullopt);
    EXPECT_EQ(pin_tooltip(true), "Unpin preview");
    EXPECT_EQ(pin_tooltip(false), "Pin preview");
}

}  // namespace
}  // namespace tovimar
