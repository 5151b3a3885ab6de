/*
 * Checks that utf8_lossy leaves valid text alone and puts U+FFFD in place of bad bytes.
 */
#include "data/utf8_text.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(Utf8Text, ValidTextStaysAndEachBadRunBecomesOneReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    // A sequence cut short gives one replacement, but 0xC0 can never start a character, so
    // "\xC0\xAF" gives two.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain.txt", "plain.txt"},
        {"caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"bad\xff.txt", "bad" + r + ".txt"},
        {"\xC0\xAF", r + r},                  // overlong
        {"\xED\xA0\x80", r + r + r},          // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE6\x97", r},                      // cut short at the end
        {"\xE6\x97x", r + "x"},
        {"\xF0\x9F\x98", r},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8_lossy(bytes), text);
        // Text is valid exactly when the conversion changed nothing.
        EXPECT_EQ(is_valid_utf8(bytes), bytes == text);
    }
}

}  // namespace
}  // namespace tovimar
