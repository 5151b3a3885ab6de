#include "search/byte_search.h"

#include <string.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovimar {

const char* find_bytes(const char* begin, const char* end, std::string_view needle) {
    const size_t n = needle.size();
    if (n == 0) return begin;
    if (end - begin < static_cast<std::ptrdiff_t>(n)) return nullptr;
#ifdef __SSE2__
    // Sixteen starts at a time where both the first and the last byte agree; only those are
    // compared in full. In name lists that skips far faster than memmem.
    if (n >= 2) {
        const __m128i first = _mm_set1_epi8(needle.front());
        const __m128i last = _mm_set1_epi8(needle.back());
        const char* const starts_end = end - (n - 1);
        for (; starts_end - begin >= 16; begin += 16) {
            const __m128i at_first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
            const __m128i at_last =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin + n - 1));
            auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(at_first, first), _mm_cmpeq_epi8(at_last, last))));
            while (candidates != 0) {
                const char* start = begin + __builtin_ctz(candidates);
                if (std::memcmp(start + 1, needle.data() + 1, n - 2) == 0) return start;
                candidates &= candidates - 1;
            }
        }
    }
#endif
    return static_cast<const char*>(
        ::memmem(begin, static_cast<size_t>(end - begin), needle.data(), n));
}

}  // namespace tovimar
