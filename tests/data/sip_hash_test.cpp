#include "data/sip_hash.h"

#include <gtest/gtest.h>

#include <string>

namespace tovimar {
namespace {

// Reference values: `PYTHONHASHSEED=0 python3 -c 'print(hash(b) % 2**64)'` (CPython's bytes hash
// is SipHash-1-3 with a zero key once the seed is 0).
TEST(SipHash13, MatchesPythonBytesHash) {
    std::string all_bytes;
    for (int i = 0; i < 256; ++i) all_bytes += static_cast<char>(i);
    const std::pair<std::string, uint64_t> cases[] = {
        {"abc", 13851880170939887858ull},
        {"12345678", 3785724242978802311ull},
        {"hello world, this is longer than two words", 3690776648164705583ull},
        {all_bytes, 3579909164457460488ull},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(sip_hash_13(bytes), expected) << bytes.size();
    }
}

}  // namespace
}  // namespace tovimar
