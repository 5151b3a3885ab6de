/*
 * Checks the UTF-8 helpers on text that may hold stray bytes: validation, replacement by U+FFFD,
 * trimming, and the merge of an edited name with its original bytes. The cases cover overlong
 * forms, surrogates, values above U+10FFFF and sequences cut short.
 */
#include "data/utf8.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(Utf8, ValidityAndReplacement) {
    struct Case {
        std::string_view bytes;
        bool valid;
        std::string_view shown;
    };
    for (const Case& c : {
             Case{"", true, ""}, Case{"plain", true, "plain"},
             Case{"\u00e9\u6587\U0001F600", true, "\u00e9\u6587\U0001F600"},
             Case{"a\xff"
                  "b",
                  false,
                  "a\ufffd"
                  "b"},
             Case{"\xc0\xaf", false, "\ufffd\ufffd"},            // overlong
             Case{"\xed\xa0\x80", false, "\ufffd\ufffd\ufffd"},  // surrogate
             Case{"\xe6\x96", false, "\ufffd"},                  // cut short: one replacement
             Case{"\xe6\x96x", false, "\ufffdx"},
             Case{"\xf4\x90\x80\x80", false, "\ufffd\ufffd\ufffd\ufffd"},  // above U+10FFFF
         }) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.shown;
        EXPECT_EQ(to_valid_utf8(c.bytes), c.shown);
    }
}

TEST(Utf8, FindsAFaultAnywhereInALongText) {
    // Long ASCII runs are checked in blocks: a fault in any place of a block must still count.
    for (size_t at = 0; at < 40; ++at) {
        std::string text(40, 'a');
        // 0xC3 opens a two-byte sequence, so it is a fault before an "a" and also at the very end.
        text[at] = '\xc3';
        EXPECT_FALSE(is_valid_utf8(text)) << at;
        // 0xA9 completes the character. At the last place, 39, there is no room for it.
        if (at + 1 < text.size()) {
            text[at + 1] = '\xa9';
            EXPECT_TRUE(is_valid_utf8(text)) << at;
        }
        // A continuation byte with no lead byte before it.
        text[at] = '\x80';
        EXPECT_FALSE(is_valid_utf8(text)) << at;
    }
}

TEST(Utf8, TrimsUnicodeWhiteSpace) {
    EXPECT_EQ(trim_white_space(" \t\n a b \u3000\u00a0"), "a b");
    EXPECT_EQ(trim_white_space("\u2003"), "");
    // The stray byte is not white space, so trimming stops there and leaves it in place.
    EXPECT_EQ(trim_white_space("x\xff "), "x\xff");
    EXPECT_EQ(trim_white_space("\u6587"), "\u6587");
}

}  // namespace
}  // namespace tovimar

namespace tovimar {
namespace {

TEST(Utf8, AnEditKeepsTheBytesItLeftUnchanged) {
    struct Case {
        std::string original;
        std::string edited;
        std::string expected;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // The edited text starts from the name as shown, with U+FFFD for the odd byte. Where that part
    // was left alone the original byte returns, so "caf\xE9.txt" edited to end in ".md" still has
    // \xE9.
    const Case cases[] = {
        {"caf\xE9.txt", "caf" + fffd + ".md", "caf\xE9.md"},  // extension changed
        {"caf\xE9.txt", "new.txt", "new.txt"},                // the odd byte replaced
        {"\xFF\xFE-a.txt", fffd + fffd + "-b.txt", "\xFF\xFE-b.txt"},
        {"a\xFF"
         "b",
         "x" + fffd + "b",
         "x\xFF"
         "b"},                                            // kept at the end
        {"plain.txt", "other " + fffd, "other " + fffd},  // valid names: as typed
        {"\xFF", fffd, "\xFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keep_unchanged_bytes(c.original, c.edited), c.expected) << c.edited;
    }
}

}  // namespace
}  // namespace tovimar
