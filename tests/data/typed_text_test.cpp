#include "data/typed_text.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(TypedText, KeysEditTheText) {
    struct Case {
        std::string_view before, key, after;
    };
    for (const Case& c : {
             Case{"ab", "c", "abc"}, Case{"ab", "\b", "a"}, Case{"ab", "Backspace", "a"},
             Case{"", "Backspace", ""}, Case{"a\u00e9", "\b", "a"},  // a whole character goes
             Case{"a\U0001F600", "\b", "a"},                         // four bytes at once
             Case{"a\xff", "\b", "a"},                    // a stray byte is one character
             Case{"a", "\t", "a"},                        // control characters are left out
             Case{"a", "x\ny\rz\x7f", "axyz"},            // each control inside a key too
             Case{"a", "\xc2\x9f\xc2\xa0", "a\xc2\xa0"},  // U+009F goes, U+00A0 stays
             Case{"", "Enter", "Enter"},                  // only Backspace is a named key here
         }) {
        std::string text(c.before);
        type_key_into(text, c.key);
        EXPECT_EQ(text, c.after) << c.before << " + " << c.key;
    }
}

}  // namespace
}  // namespace tovimar
