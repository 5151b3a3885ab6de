#include "search/indexer_protocol.h"

#include <array>
#include <charconv>

#include "data/utf8.h"

namespace tovimar {
namespace {

// At most `count` (up to four) pieces split at TABs; the last keeps the rest.
struct Pieces {
    std::array<std::string_view, 4> at;
    size_t size = 0;
    std::string_view operator[](size_t i) const { return at[i]; }
};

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
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void append_escaped(std::string& out, std::string_view bytes) {
    size_t plain = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char* escape = nullptr;
        switch (bytes[i]) {
            case '\t':
                escape = "\\t";
                break;
            case '\r':
                escape = "\\r";
                break;
            case '\n':
                escape = "\\n";
                break;
            case '\\':
                escape = "\\\\";
                break;
            default:
                continue;
        }
        out.append(bytes.substr(plain, i - plain));
        out.append(escape, 2);
        plain = i + 1;
    }
    out.append(bytes.substr(plain));
}

}  // namespace

std::string escape_field(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    append_escaped(out, bytes);
    return out;
}

std::string unescape_field(std::string_view text) {
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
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
                continue;
        }
        ++i;
    }
    return out;
}

std::string frame_message(std::string_view text) {
    const auto length = static_cast<uint32_t>(text.size());
    std::string out;
    out.reserve(4 + text.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(length >> shift));
    out.append(text);
    return out;
}

std::optional<std::string> read_frame(SocketStream& stream, std::optional<FrameLimits> limits) {
    using Clock = std::chrono::steady_clock;
    std::optional<SocketStream::Deadline> deadline;
    if (limits) deadline = Clock::now() + limits->first_byte;
    unsigned char prefix[4];
    char* const at = reinterpret_cast<char*>(prefix);
    if (!stream.read_exact(at, 1, deadline)) return std::nullopt;
    if (limits) deadline = Clock::now() + limits->whole;
    if (!stream.read_exact(at + 1, sizeof prefix - 1, deadline)) return std::nullopt;
    const uint32_t length = uint32_t{prefix[0]} | uint32_t{prefix[1]} << 8 |
                            uint32_t{prefix[2]} << 16 | uint32_t{prefix[3]} << 24;
    if (length > max_message_bytes) return std::nullopt;
    std::string bytes(length, '\0');
    if (!stream.read_exact(bytes.data(), length, deadline)) return std::nullopt;
    return bytes;
}

IndexerRequest parse_request(std::string_view bytes) {
    const Pieces pieces = split_tabs(bytes, 3);
    IndexerRequest request{.kind = to_valid_utf8(pieces[0])};
    if (pieces.size > 1) request.needle = to_valid_utf8(unescape_field(pieces[1]));
    if (pieces.size > 2) request.scope = unescape_field(pieces[2]);
    if (request.kind == "F" && pieces.size > 2) {
        const std::string_view rest = pieces[2];
        const size_t tab = rest.rfind('\t');
        request.first = tab == std::string_view::npos ? std::nullopt : whole_number(rest.substr(tab + 1));
        if (request.first) request.scope = unescape_field(rest.substr(0, tab));
    }
    return request;
}

namespace {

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
    const size_t prefix = out.size();
    out.append(4, '\0');
    append_hit_text(out, hit);
    const auto length = static_cast<uint32_t>(out.size() - prefix - 4);
    for (int shift = 0; shift < 32; shift += 8) {
        out[prefix + static_cast<size_t>(shift / 8)] = static_cast<char>(length >> shift);
    }
}

std::string done_reply(uint64_t hits) { return "D\t" + std::to_string(hits); }

QueryAnswerLine parse_query_answer_line(std::string_view line) {
    const Pieces fields = split_tabs(line, 4);
    QueryAnswerLine out;
    if (fields[0] == "H") {
        out.kind = QueryAnswerLine::Kind::Hit;
        if (fields.size > 1) out.hit.path = unescape_field(fields[1]);
        out.hit.is_dir = fields.size > 2 && fields[2] == "1";
        if (fields.size > 3) {
            out.hit.size = whole_number(fields[3]).value_or(0);
        }
    } else if (fields[0] == "D") {
        out.kind = QueryAnswerLine::Kind::Done;
        if (fields.size > 1) out.count = whole_number(fields[1]).value_or(0);
    } else if (fields[0] == "E") {
        out.kind = QueryAnswerLine::Kind::Failed;
        out.error = fields.size > 1 ? std::string(fields[1]) : "error";
    }
    return out;
}

std::optional<IndexerReadiness> parse_status_reply(std::string_view line) {
    const Pieces fields = split_tabs(line, 3);
    if (fields[0] != "S") return std::nullopt;
    return fields.size > 1 && fields[1] == "ready" ? IndexerReadiness::Ready
                                                     : IndexerReadiness::Building;
}

}  // namespace tovimar
