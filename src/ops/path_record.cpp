/*
 * Turns a path into one line of text and back without losing a byte. The writer walks the path by
 * whole UTF-8 sequences, copying valid ones and escaping the backslash, control bytes and stray
 * bytes; the reader undoes this one escape at a time and gives up on the first malformed one. The
 * two must change together, since a form only one of them knows breaks the round trip.
 */
#include "ops/path_record.h"

#include "data/utf8.h"

namespace tovimar {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Length of the valid UTF-8 sequence starting at `at`; 0 when the byte starts none.
size_t utf8_sequence_length(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // A continuation byte (0x80 to 0xBF) gets 0 because it cannot start a sequence. Leads above
    // 0xF4 still get 4 here and are turned down by the validity check below.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    return is_valid_utf8(text.substr(at, length)) ? length : 0;
}

// Takes lower case too, although the writer emits only upper case; -1 marks a character that is no
// hex digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string path_to_record_text(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size();) {
        const char c = path[i];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            if (const size_t length = utf8_sequence_length(path, i)) {
                out.append(path.substr(i, length));
                i += length;
                continue;
            }
        }
        // The backslash itself must be doubled: otherwise a name holding a real backslash followed
        // by "n" would be read back as a newline.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F || byte >= 0x80) {
            // High half first: byte 0x1B gives index 1 and then 11, so it is written as "\x1B".
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

std::optional<std::string> path_from_record_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                // Here i stands on the "x", so both digits must lie at i + 1 and i + 2; "\x4" at
                // the end of the text is refused.
                if (i + 2 >= text.size()) return std::nullopt;
                const int high = hex_value(text[i + 1]);
                const int low = hex_value(text[i + 2]);
                if (high < 0 || low < 0) return std::nullopt;
                out += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

}  // namespace tovimar
