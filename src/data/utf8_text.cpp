#include "data/utf8_text.h"

#include <cstddef>

namespace tovimar {
namespace {

// Length of the well-formed sequence starting at `at`, or of its longest well-formed prefix
// negated (at least -1) when it is cut short or wrong.
ptrdiff_t sequence_at(std::string_view s, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    size_t need = 0;
    unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return -1;
    }
    for (size_t i = 1; i <= need; ++i) {
        if (at + i >= s.size()) return -static_cast<ptrdiff_t>(i);
        const unsigned char c = byte(at + i);
        const bool fits = i == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        if (!fits) return -static_cast<ptrdiff_t>(i);
    }
    return static_cast<ptrdiff_t>(need + 1);
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const ptrdiff_t n = sequence_at(bytes, at);
        if (n < 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (size_t at = 0; at < bytes.size();) {
        const ptrdiff_t n = sequence_at(bytes, at);
        if (n > 0) {
            out.append(bytes.substr(at, static_cast<size_t>(n)));
            at += static_cast<size_t>(n);
        } else {
            out.append("\xEF\xBF\xBD");
            at += static_cast<size_t>(-n);
        }
    }
    return out;
}

}  // namespace tovimar
