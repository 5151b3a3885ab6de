#include "data/unicode_case.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(UnicodeCase, FullLowerCase) {
    struct Case {
        std::string_view in, unicode, ascii;
    };
    for (const Case& c : {
             Case{"", "", ""},
             Case{"Readme.TXT", "readme.txt", "readme.txt"},
             Case{"\u00c4rger", "\u00e4rger", "\u00c4rger"},
             // Capital sigma ending the word takes the final form, inside it the medial one.
             Case{"\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2",
                  "\u039f\u0394\u039f\u03a3"},
             Case{"\u03a3\u0391 x", "\u03c3\u03b1 x", "\u03a3\u0391 x"},
             // One character may become several: dotted capital I is "i" plus a combining dot.
             Case{"\u0130", "i\u0307", "\u0130"},
             Case{"a\xff"
                  "b",
                  "a\ufffd"
                  "b",
                  "a\xff"
                  "b"},
         }) {
        EXPECT_EQ(to_lower_unicode(c.in), c.unicode) << c.in;
        EXPECT_EQ(to_lower_ascii(c.in), c.ascii) << c.in;
    }
}

}  // namespace
}  // namespace tovimar
