/*
 * Turns requests and replies into framed, TAB-separated text and back, for both ends of the
 * indexer's socket. Outgoing text is built by escaping each path or needle, joining the fields
 * with TABs and putting a four-byte length in front. Incoming bytes go the other way: the frame is
 * read whole, split at TABs, and only then unescaped field by field, because an unescaped path may
 * itself hold a TAB. The functions share no state, and those that fill a caller's buffer overwrite
 * or append to it so that its memory can be reused.
 */
#include "search/indexer_protocol.h"

#include <array>
#include <charconv>

#include "data/utf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovimar {
namespace {

// At most `count` (up to four) pieces split at TABs; the last keeps the rest.
struct Pieces {
    // Views into the split text, which must outlive them; entries from `size` on are empty views.
    std::array<std::string_view, 4> at;
    size_t size = 0;
    std::string_view operator[](size_t i) const { return at[i]; }
};

// Yields at least one piece, even for empty text, so callers may read piece 0 unchecked. With a
// count of 3, "F\ta\t-\t20" gives "F", "a" and "-\t20".
Pieces split_tabs(std::string_view text, size_t count) {
    Pieces out;
    while (out.size + 1 < count) {
        const size_t tab = text.find('\t');
        if (tab == std::string_view::npos) break;
        out.at[out.size++] = text.substr(0, tab);
        text.remove_prefix(tab + 1);
    }
    out.at[out.size++] = text;
    return out;
}

// An unsigned decimal number and nothing else.
std::optional<uint64_t> whole_number(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An empty text, a sign, a value past 64 bits or trailing bytes ("12x") all end here as none.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Where the first TAB, CR, LF or backslash in `bytes` lies, from `from`; its size when none does.
// Paths almost never hold one, so sixteen bytes are looked at a step.
size_t next_escaped(std::string_view bytes, size_t from) {
    const auto escaped = [](char c) { return c == '\t' || c == '\r' || c == '\n' || c == '\\'; };
    size_t i = from;
#ifdef __SSE2__
    const __m128i tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'),
                  slash = _mm_set1_epi8('\\');
    // `i` never passes the size, so the unsigned subtraction cannot wrap; the plain loop below
    // takes the last bytes, fewer than sixteen.
    for (; bytes.size() - i >= 16; i += 16) {
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(at, tab), _mm_cmpeq_epi8(at, cr)),
                         _mm_or_si128(_mm_cmpeq_epi8(at, lf), _mm_cmpeq_epi8(at, slash)));
        // Bit n of the mask stands for byte n of the block, so the lowest set bit is the earliest
        // match.
        if (const int mask = _mm_movemask_epi8(hits))
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    while (i < bytes.size() && !escaped(bytes[i])) ++i;
    return i;
}

void append_escaped(std::string& out, std::string_view bytes) {
    // Copies whole runs between escapes: for "ab", TAB, "c" it appends "ab", then the two-byte
    // escape, then "c", and returns when no further escape is found.
    for (size_t plain = 0;;) {  // start of the bytes not yet copied
        const size_t i = next_escaped(bytes, plain);
        out.append(bytes.substr(plain, i - plain));
        if (i == bytes.size()) return;
        switch (bytes[i]) {
            case '\t':
                out.append("\\t", 2);
                break;
            case '\r':
                out.append("\\r", 2);
                break;
            case '\n':
                out.append("\\n", 2);
                break;
            default:
                out.append("\\\\", 2);
                break;
        }
        plain = i + 1;
    }
}

}  // namespace

std::string escape_field(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    append_escaped(out, bytes);
    return out;
}

// `text` must not view `out`'s own bytes, since `out` is cleared before `text` is read.
void unescape_field_into(std::string_view text, std::string& out) {
    out.clear();
    if (text.find('\\') == std::string_view::npos) {
        out.append(text);
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[i + 1]) {
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';  // stands for itself; the next byte is read on its own
                // Skips the extra step below, so the byte after the backslash is copied by the
                // next round.
                continue;
        }
        ++i;
    }
}

std::string unescape_field(std::string_view text) {
    std::string out;
    unescape_field_into(text, out);
    return out;
}

std::string frame_message(std::string_view text) {
    const auto length = static_cast<uint32_t>(text.size());
    std::string out;
    out.reserve(4 + text.size());
    // Lowest byte first, whatever the machine's byte order: a length of 258 is sent as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(length >> shift));
    out.append(text);
    return out;
}

// After a false return `bytes` may hold old or partial content, and the stream may stand in the
// middle of a message.
bool read_frame_into(SocketStream& stream, std::string& bytes, std::optional<FrameLimits> limits) {
    using Clock = std::chrono::steady_clock;
    std::optional<SocketStream::Deadline> deadline;
    if (limits) deadline = Clock::now() + limits->first_byte;
    unsigned char prefix[4];
    char* const at = reinterpret_cast<char*>(prefix);
    // The first byte is read alone so that the idle wait before a message does not use up the time
    // allowed for the message itself.
    if (!stream.read_exact(at, 1, deadline)) return false;
    if (limits) deadline = Clock::now() + limits->whole;
    if (!stream.read_exact(at + 1, sizeof prefix - 1, deadline)) return false;
    const uint32_t length = uint32_t{prefix[0]} | uint32_t{prefix[1]} << 8 |
                            uint32_t{prefix[2]} << 16 | uint32_t{prefix[3]} << 24;
    // Checked before the resize, so a bad prefix cannot ask for up to 4 GiB.
    if (length > max_message_bytes) return false;
    bytes.resize(length);
    return stream.read_exact(bytes.data(), length, deadline);
}

std::optional<std::string> read_frame(SocketStream& stream, std::optional<FrameLimits> limits) {
    std::string bytes;
    if (!read_frame_into(stream, bytes, limits)) return std::nullopt;
    return bytes;
}

IndexerRequest parse_request(std::string_view bytes) {
    const Pieces pieces = split_tabs(bytes, 3);
    IndexerRequest request{.kind = to_valid_utf8(pieces[0])};
    if (pieces.size > 1) request.needle = to_valid_utf8(unescape_field(pieces[1]));
    if (pieces.size > 2) request.scope = unescape_field(pieces[2]);
    // For "F\ta\t-\t20" the third piece is "-\t20", which becomes scope "-" and count 20. With no
    // TAB or no valid number, `first` stays none and the scope keeps the whole piece.
    if (request.kind == "F" && pieces.size > 2) {
        const std::string_view rest = pieces[2];
        const size_t tab = rest.rfind('\t');
        request.first =
            tab == std::string_view::npos ? std::nullopt : whole_number(rest.substr(tab + 1));
        if (request.first) request.scope = unescape_field(rest.substr(0, tab));
    }
    return request;
}

namespace {

// An absent scope and a scope of exactly "-" look the same on the wire.
std::string query_text(char kind, std::string_view needle, std::optional<std::string_view> scope) {
    return std::string(1, kind) + "\t" + escape_field(needle) + "\t" +
           (scope ? escape_field(*scope) : std::string("-"));
}

}  // namespace

std::string query_request(std::string_view needle, std::optional<std::string_view> scope) {
    return query_text('Q', needle, scope);
}

std::string first_hits_request(std::string_view needle, std::optional<std::string_view> scope,
                               size_t count) {
    return query_text('F', needle, scope) + "\t" + std::to_string(count);
}

std::string status_reply(bool building, uint64_t in_use) {
    return std::string("S\t") + (building ? "building" : "ready") + "\t" + std::to_string(in_use);
}

namespace {

void append_hit_text(std::string& out, const IndexHit& hit) {
    out.append("H\t");
    append_escaped(out, hit.path);
    out.append(hit.is_dir ? "\t1\t" : "\t0\t");
    // Twenty digits hold the largest unsigned 64-bit number, so the conversion has room.
    char digits[20];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), hit.size);
    out.append(digits, end);
}

}  // namespace

std::string hit_reply(const IndexHit& hit) {
    std::string out;
    out.reserve(hit.path.size() + 32);
    append_hit_text(out, hit);
    return out;
}

void append_hit_frame(std::string& out, const IndexHit& hit) {
    // An offset, not a pointer, because the appends below may move the string's memory. The four
    // zero bytes hold the place until the text's length is known.
    const size_t prefix = out.size();
    out.append(4, '\0');
    append_hit_text(out, hit);
    const auto length = static_cast<uint32_t>(out.size() - prefix - 4);
    for (int shift = 0; shift < 32; shift += 8) {
        out[prefix + static_cast<size_t>(shift / 8)] = static_cast<char>(length >> shift);
    }
}

std::string done_reply(uint64_t hits) { return "D\t" + std::to_string(hits); }

// Every field of `out` is reset first, so a reused object carries nothing over from the line
// before. `line` must not view `out`'s strings.
void parse_query_answer_line(std::string_view line, QueryAnswerLine& out) {
    const Pieces fields = split_tabs(line, 4);
    out.kind = QueryAnswerLine::Kind::Other;
    out.hit.path.clear();
    out.hit.is_dir = false;
    out.hit.size = 0;
    out.error.clear();
    out.count = 0;
    if (fields[0] == "H") {
        out.kind = QueryAnswerLine::Kind::Hit;
        if (fields.size > 1) unescape_field_into(fields[1], out.hit.path);
        out.hit.is_dir = fields.size > 2 && fields[2] == "1";
        if (fields.size > 3) {
            // A malformed size counts as 0 and the hit is kept.
            out.hit.size = whole_number(fields[3]).value_or(0);
        }
    } else if (fields[0] == "D") {
        out.kind = QueryAnswerLine::Kind::Done;
        // "D\tbye" also reads as Done, with count 0.
        if (fields.size > 1) out.count = whole_number(fields[1]).value_or(0);
    } else if (fields[0] == "E") {
        out.kind = QueryAnswerLine::Kind::Failed;
        // Taken as sent, without unescaping.
        out.error = fields.size > 1 ? std::string(fields[1]) : "error";
    }
}

QueryAnswerLine parse_query_answer_line(std::string_view line) {
    QueryAnswerLine out;
    parse_query_answer_line(line, out);
    return out;
}

std::optional<IndexerReadiness> parse_status_reply(std::string_view line) {
    const Pieces fields = split_tabs(line, 3);
    if (fields[0] != "S") return std::nullopt;
    // A missing or unknown state reads as Building; the count in the third field is not looked at.
    return fields.size > 1 && fields[1] == "ready" ? IndexerReadiness::Ready
                                                   : IndexerReadiness::Building;
}

}  // namespace tovimar
