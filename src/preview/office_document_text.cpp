/*
 * Turns the first bytes of a ZIP-packed office document into short readable text. The entry is
 * found by walking local headers, inflated if packed, made valid UTF-8, stripped of markup,
 * entity-decoded, tidied and cut to a shown length. Each step hands its result to the next and
 * failures return early with a text for the user. No state outlives a call, but the views passed
 * along point into buffers held by the caller, which must stay alive until the text is built.
 */
#include "preview/office_document_text.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/translation.h"
#include "data/utf8.h"
#include "preview/file_start.h"
#include "preview/little_endian.h"
#include "preview/preview_limits.h"

namespace tovimar {
namespace {

constexpr std::string_view kNotFound =
    "word/document.xml not found in the ZIP local header (central directory may be at EOF beyond "
    "the scanned prefix)";

bool is_document_part(std::string_view name) {
    // Matching the end of the name accepts the part inside any folder; the first match in file
    // order wins.
    return name.ends_with("word/document.xml") || name.ends_with("content.xml");
}

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kFlagDataDescriptor = 0x08;

// `data` is a view into the searched bytes and is still packed when `method` is deflate.
struct StoredPart {
    uint16_t method;
    std::string_view data;
};

Result<StoredPart> find_document_part(std::string_view bytes) {
    size_t pos = 0;
    // A local header has 30 fixed bytes, so a shorter rest cannot hold one. Bytes that start no
    // header are stepped over singly; a sized entry is jumped whole, so signatures inside its data
    // are not taken for headers.
    while (pos + 30 <= bytes.size()) {
        if (bytes.substr(pos, 4) != "PK\x03\x04") {
            ++pos;
            continue;
        }
        const uint16_t method = le16_at(bytes, pos + 8);
        const bool sized_later = (le16_at(bytes, pos + 6) & kFlagDataDescriptor) != 0;
        // Held in 64 bits so that adding a large size to the offset below cannot wrap and slip
        // past the bounds check.
        const uint64_t compressed = le32_at(bytes, pos + 18);
        const size_t name_start = pos + 30;
        const size_t name_length = le16_at(bytes, pos + 26);
        if (name_start + name_length > bytes.size()) break;
        // Name and extra field lie between header and data: at `pos` 0, a 17-byte name and no
        // extra field put the data at 47.
        const size_t data_start = name_start + name_length + le16_at(bytes, pos + 28);
        if (data_start > bytes.size()) break;
        const bool document =
            is_document_part(to_valid_utf8(bytes.substr(name_start, name_length)));
        // A streamed entry gives its size only after its data: a deflate stream ends itself, and
        // the next header is searched for from the data on.
        if (sized_later && compressed == 0) {
            if (document && method == kMethodDeflate) {
                return StoredPart{method, bytes.substr(data_start)};
            }
            pos = data_start;
            continue;
        }
        // An entry running past the bytes read ends the search as not found, even if it is the
        // document.
        if (data_start + compressed > bytes.size()) break;
        if (document) return StoredPart{method, bytes.substr(data_start, compressed)};
        pos = data_start + compressed;
    }
    return Error{std::string(kNotFound)};
}

// The raw deflate stream of an entry inflated, at most `cap` bytes of it.
Result<std::string> inflate_part(std::string_view data, size_t cap) {
    z_stream stream{};
    // Negative window bits select raw deflate, since ZIP entries carry no zlib header or checksum.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return Error{"zlib initialisation failed"};
    std::string out;
    std::string chunk(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(std::min<size_t>(data.size(), UINT32_MAX));
    int state = Z_OK;
    while (state == Z_OK && out.size() < cap) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        state = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = chunk.size() - stream.avail_out;
        // The loop condition keeps `out` below `cap` here, so the subtraction cannot wrap; the
        // last chunk is cut to fit.
        out.append(chunk.data(), std::min(produced, cap - out.size()));
        // No output and no progress means the input ran out before the stream's end; without this
        // break the loop would spin forever.
        if (state == Z_BUF_ERROR && produced == 0) break;
        if (state == Z_BUF_ERROR) state = Z_OK;
    }
    inflateEnd(&stream);
    // Damage after some output still yields the text so far. A stream that ends properly with
    // nothing in it gives an empty string, not an error.
    if (state != Z_OK && state != Z_STREAM_END && out.empty()) {
        return Error{"document.xml is damaged; its text cannot be inflated"};
    }
    return out;
}

// Lines trimmed, runs of empty lines kept as one, the whole trimmed.
std::string tidy_lines(std::string_view text) {
    std::string out;
    bool last_empty = false;
    // `<=` lets the last line through without a newline. "a\n\n\nb" gives "a", one empty line and
    // "b"; the final trim drops the newline added after "b".
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim_white_space(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() && last_empty) continue;
        last_empty = line.empty();
        out += line;
        out += '\n';
    }
    return std::string(trim_white_space(out));
}

// The longest start of `text` of at most `max_bytes` that does not cut a character.
std::string_view cut_at_character(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    // `text[end]` is the first byte dropped; a continuation byte there means the cut splits a
    // character. "aé" is 3 bytes, so a limit of 2 steps back to 1 and keeps "a".
    size_t end = max_bytes;
    while (end > 0 && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string strip_markup(std::string_view xml, size_t max_bytes) {
    std::string out;
    bool in_tag = false;
    // Adds nothing at the start or after another separator, so "<p>Hi</p><p>you  all</p>" becomes
    // "Hi\nyou all\n".
    const auto add_break = [&out](char separator) {
        if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += separator;
    };
    for (size_t pos = 0; pos < xml.size() && out.size() <= max_bytes;) {
        const Utf8Char c = decode_utf8_at(xml, pos);
        const std::string_view bytes = xml.substr(pos, c.length);
        pos += c.length;
        if (c.scalar == '<') {
            in_tag = true;
        } else if (c.scalar == '>') {
            in_tag = false;
            add_break('\n');
        } else if (in_tag) {
            continue;
        } else if (is_white_space(c.scalar)) {
            add_break(' ');
        } else {
            out += bytes;
        }
    }
    return out;
}

std::string decode_xml_entities(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, char>, 5> kEntities{{
        {"&amp;", '&'},
        {"&lt;", '<'},
        {"&gt;", '>'},
        {"&quot;", '"'},
        {"&apos;", '\''},
    }};
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        bool decoded = false;
        if (text[pos] == '&') {
            for (const auto& [entity, character] : kEntities) {
                if (text.substr(pos, entity.size()) == entity) {
                    out += character;
                    pos += entity.size();
                    decoded = true;
                    break;
                }
            }
        }
        // Anything else, such as "&#8217;" or a lone "&", is copied unchanged. Decoded characters
        // are never looked at again.
        if (!decoded) out += text[pos++];
    }
    return out;
}

Result<OfficeDocumentText> office_document_text(const std::string& path) {
    const auto read = read_file_start(path, kWholeFileReadLimit);
    if (const auto* failed = std::get_if<FileStartFailure>(&read)) {
        return Error{tr_named("cannot read: {e}", {{"e", failed->system_text}})};
    }
    const auto part = find_document_part(std::get<FileStart>(read).bytes);
    if (!part) return part.error();
    // Declared outside the branch because `xml` may view it until the text is built.
    std::string inflated;
    std::string_view xml = part->data;
    if (part->method == kMethodDeflate) {
        Result<std::string> whole = inflate_part(part->data, kWholeFileReadLimit);
        if (!whole) return whole.error();
        inflated = std::move(whole).value();
        xml = inflated;
    } else if (part->method != kMethodStored) {
        const std::string method = std::to_string(part->method);
        return Error{
            tr_named("unsupported ZIP compression method: {method}", {{"method", method}})};
    }
    // Markup must go before entities are decoded: "1 &lt; 2" gives "1 < 2", whereas decoding first
    // would make the "<" open a tag and lose the rest.
    const std::string text = tidy_lines(
        decode_xml_entities(strip_markup(to_valid_utf8(xml), kOfficeTextScanBytes)));
    const std::string_view shown = cut_at_character(text, kOfficeTextShownBytes);
    if (shown.size() == text.size()) return OfficeDocumentText{text, false};
    return OfficeDocumentText{std::string(shown) + "…", true};
}

}  // namespace tovimar
