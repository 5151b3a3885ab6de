#include "search/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace tovimar {
namespace {

// Every needle length from 1 to 20 at every place in buffers of a few letters, so that
// matches, near misses and the buffer's ends fall on each side of a 16-byte block.
TEST(ByteSearch, AgreesWithStringFindEverywhere) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string text(1 + rng() % 80, 'a');
        for (char& c : text) c = "abc\0\xc3"[rng() % 5];
        for (size_t length = 1; length <= 20; ++length) {
            for (size_t from = 0; from + length <= text.size() + 1; ++from) {
                const std::string needle = from + length <= text.size() ? text.substr(from, length)
                                                                        : std::string(length, 'b');
                const size_t want = text.find(needle);
                const char* got = find_bytes(text.data(), text.data() + text.size(), needle);
                ASSERT_EQ(got ? size_t(got - text.data()) : std::string::npos, want)
                    << round << " " << length << " " << from;
            }
        }
    }
}

TEST(ByteSearch, EmptyNeedleAndShortBuffer) {
    const std::string text = "abc";
    EXPECT_EQ(find_bytes(text.data(), text.data() + 3, ""), text.data());
    EXPECT_EQ(find_bytes(text.data(), text.data() + 3, "abcd"), nullptr);
    EXPECT_EQ(find_bytes(text.data(), text.data(), "a"), nullptr);
}

}  // namespace
}  // namespace tovimar
