/*
 * Absorbs the message as little-endian 64-bit words, one round per word, then a last word made of
 * the leftover bytes and the length, and folds the state together after three more rounds.
 * Building words byte by byte keeps the result independent of the host's byte order.
 */
#include "data/siphash.h"

#include <bit>

namespace tovimar {
namespace {

struct SipState {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }

    void compress(uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

uint64_t load_le(const unsigned char* p, size_t n) {
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) value |= uint64_t(p[i]) << (8 * i);
    return value;
}

}  // namespace

uint64_t siphash13(std::string_view message, uint64_t key0, uint64_t key1) {
    SipState s{key0 ^ 0x736f6d6570736575ULL, key1 ^ 0x646f72616e646f6dULL,
               key0 ^ 0x6c7967656e657261ULL, key1 ^ 0x7465646279746573ULL};
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    const size_t whole = message.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) s.compress(load_le(bytes + i, 8));
    // An 11-byte message leaves 3 bytes, which fill bits 0 to 23, and its length 11 goes into the
    // top byte. At most 7 bytes are left over, so the two never overlap.
    const uint64_t last =
        load_le(bytes + whole, message.size() - whole) | (uint64_t(message.size() & 0xff) << 56);
    s.compress(last);
    s.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace tovimar
