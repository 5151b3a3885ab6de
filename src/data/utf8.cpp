#include "data/utf8.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace tovimar {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Decoded {
    char32_t scalar;     // U+FFFD when invalid
    std::size_t length;  // bytes taken: the whole sequence, or its maximal invalid prefix
    bool valid;
};

// Decodes the sequence at `pos`; an invalid one takes the longest prefix that could have
// started a valid sequence (at least one byte), as the Unicode replacement practice says.
Decoded decode_at(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<uint8_t>(s[pos]);
    if (b0 < 0x80) return {b0, 1, true};
    std::size_t need;
    uint8_t lo = 0x80, hi = 0xBF;
    char32_t scalar;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 2, scalar = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 3, scalar = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 4, scalar = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return {0xFFFD, 1, false};
    }
    for (std::size_t k = 1; k < need; ++k) {
        if (pos + k >= s.size()) return {0xFFFD, k, false};
        const auto b = static_cast<uint8_t>(s[pos + k]);
        if (b < lo || b > hi) return {0xFFFD, k, false};
        lo = 0x80, hi = 0xBF;
        scalar = (scalar << 6) | (b & 0x3F);
    }
    return {scalar, need, true};
}

}  // namespace

Utf8Char decode_utf8_at(std::string_view text, std::size_t pos) {
    const Decoded d = decode_at(text, pos);
    return {d.scalar, d.length};
}

bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string utf16_to_utf8(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size()) {
            const char32_t low = units[i + 1];
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        append_utf8(out, c);
    }
    return out;
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Runs of ASCII, eight bytes at a time (paths are mostly ASCII).
        uint64_t word;
        while (pos + 8 <= bytes.size() &&
               (std::memcpy(&word, bytes.data() + pos, 8), (word & 0x8080808080808080) == 0)) {
            pos += 8;
        }
        if (pos == bytes.size()) break;
        const Decoded d = decode_at(bytes, pos);
        if (!d.valid) return false;
        pos += d.length;
    }
    return true;
}

std::string to_valid_utf8(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);  // the common case, without decoding
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Decoded d = decode_at(bytes, pos);
        if (d.valid) {
            out.append(bytes.substr(pos, d.length));
        } else {
            out.append(kReplacement);
        }
        pos += d.length;
    }
    return out;
}

std::string keep_unchanged_bytes(std::string_view original, std::string_view edited) {
    if (is_valid_utf8(original)) return std::string(edited);
    struct Piece {
        std::string_view raw;
        std::string_view shown;
    };
    std::vector<Piece> pieces;
    for (std::size_t pos = 0; pos < original.size();) {
        const Decoded d = decode_at(original, pos);
        const std::string_view raw = original.substr(pos, d.length);
        pieces.push_back({raw, d.valid ? raw : kReplacement});
        pos += d.length;
    }
    std::size_t front = 0, begin = 0;
    while (front < pieces.size() && edited.substr(begin).starts_with(pieces[front].shown)) {
        begin += pieces[front++].shown.size();
    }
    std::size_t back = pieces.size(), end = edited.size();
    while (back > front && edited.substr(begin, end - begin).ends_with(pieces[back - 1].shown)) {
        end -= pieces[--back].shown.size();
    }
    std::string out;
    for (std::size_t i = 0; i < front; ++i) out += pieces[i].raw;
    out += edited.substr(begin, end - begin);
    for (std::size_t i = back; i < pieces.size(); ++i) out += pieces[i].raw;
    return out;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = decode_at(text, begin);
        if (!d.valid || !is_white_space(d.scalar)) break;
        begin += d.length;
    }
    std::size_t end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        const Decoded d = decode_at(text, pos);
        pos += d.length;
        if (!d.valid || !is_white_space(d.scalar)) end = pos;
    }
    return text.substr(begin, end - begin);
}

}  // namespace tovimar
