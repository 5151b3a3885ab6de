/*
 * Hashes a byte string to 64 bits with SipHash-1-3: one mixing round for each 8-byte word, then
 * three closing rounds.
 */
#include "data/sip_hash.h"

#include <bit>

namespace tovimar {

namespace {

struct SipState {
    // The initialisation constants, each XORed with a zero key half.
    uint64_t v0 = 0x736f6d6570736575ULL;
    uint64_t v1 = 0x646f72616e646f6dULL;
    uint64_t v2 = 0x6c7967656e657261ULL;
    uint64_t v3 = 0x7465646279746573ULL;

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

    void absorb(uint64_t word) {
        v3 ^= word;
        round();
        v0 ^= word;
    }
};

// Builds the word byte by byte, so the result does not depend on the machine's byte order: 01 02
// gives 0x0201. A count of 0 gives 0.
uint64_t load_le(const unsigned char* bytes, size_t count) {
    uint64_t word = 0;
    for (size_t i = 0; i < count; ++i) word |= uint64_t{bytes[i]} << (8 * i);
    return word;
}

}  // namespace

uint64_t sip_hash_13(std::string_view bytes) {
    SipState state;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 8 * 8;
    for (size_t i = 0; i < whole; i += 8) state.absorb(load_le(data + i, 8));
    // This last word is absorbed even when no bytes remain. Ten bytes of input give two tail bytes
    // and 10 in the top byte; only the low 8 bits of the length survive the shift.
    state.absorb(load_le(data + whole, bytes.size() - whole) | (uint64_t{bytes.size()} << 56));
    state.v2 ^= 0xff;
    for (int i = 0; i < 3; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

}  // namespace tovimar
