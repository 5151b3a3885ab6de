#pragma once
// The wire format between the indexer and its clients: each message is a 32-bit little-endian
// length and that many bytes, one line of TAB-separated fields whose first field is an
// upper-case kind letter. Paths and query texts are bytes as the file system has them, escaped
// (`escape_field`) so that no field can hold a TAB, CR or LF. Requests: "S" (status),
// "Q\t{needle}\t{scope}" (name query), "F\t{needle}\t{scope}\t{n}" (the first n hits of that
// query), "X" (end the service). Replies: "S\t{ready|building}\t{count}",
// "H\t{path}\t{0|1}\t{size}" per hit, "D\t{count}" after the hits (for "F" every hit the query
// holds, sent or not), "E\t{text}", and "D\tbye" before the service ends.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_socket.h"
#include "search/index_hit.h"

namespace tovimar {

// The service's socket and lock inside the per-user runtime folder.
inline constexpr const char* indexer_socket_name = "indexer.sock";
inline constexpr const char* indexer_lock_name = "indexer.lock";

// Exactly this many bytes are accepted; one more is refused by either side.
inline constexpr uint32_t max_message_bytes = 4194304;

// The length prefix and the text, ready to send as one piece.
std::string frame_message(std::string_view text);

// How long a reader waits for the first byte of a message, and for the whole of it from there.
struct FrameLimits {
    std::chrono::milliseconds first_byte;
    std::chrono::milliseconds whole;
};

// The bytes of the next message; none on a failed or short read, a refused length, or a
// message that does not arrive within `limits`.
std::optional<std::string> read_frame(SocketStream& stream,
                                      std::optional<FrameLimits> limits = std::nullopt);
// The same into `bytes`, whose memory is reused: a reader of many messages allocates once.
bool read_frame_into(SocketStream& stream, std::string& bytes,
                     std::optional<FrameLimits> limits = std::nullopt);

// TAB, CR, LF and "\" as "\t", "\r", "\n" and "\\"; every other byte as it is.
std::string escape_field(std::string_view bytes);
// The bytes an escaped field stands for; a "\" before any other byte, or last, is itself.
std::string unescape_field(std::string_view text);
void unescape_field_into(std::string_view text, std::string& out);

// A request as the service reads it: split at its first two TABs (`scope` keeps any further
// TABs), the fields unescaped, the kind and the needle made valid UTF-8 (U+FFFD for bad bytes).
// For "F" the scope's last TAB parts it from the count (escaped scopes hold no TAB).
struct IndexerRequest {
    std::string kind;
    std::optional<std::string> needle;
    std::optional<std::string> scope;
    std::optional<size_t> first;  // "F": how many hits to send
};
IndexerRequest parse_request(std::string_view bytes);

// "Q\t{needle}\t{scope}", both escaped; the scope "-" for the whole index.
std::string query_request(std::string_view needle, std::optional<std::string_view> scope);
// "F\t{needle}\t{scope}\t{count}", as `query_request` with the count added.
std::string first_hits_request(std::string_view needle, std::optional<std::string_view> scope,
                               size_t count);

std::string status_reply(bool building, uint64_t in_use);
std::string hit_reply(const IndexHit& hit);
// `frame_message(hit_reply(hit))` appended to `out`, built in place.
void append_hit_frame(std::string& out, const IndexHit& hit);
std::string done_reply(uint64_t hits);
inline constexpr std::string_view building_reply = "E\tbuilding";
inline constexpr std::string_view bad_request_reply = "E\tbad request";
inline constexpr std::string_view bye_reply = "D\tbye";

// One line of a query answer as a client reads it: split at its first three TABs, the path
// unescaped.
struct QueryAnswerLine {
    enum class Kind { Hit, Done, Failed, Other };
    Kind kind = Kind::Other;
    IndexHit hit;        // Hit
    std::string error;   // Failed: the second field, or "error"
    uint64_t count = 0;  // Done: the second field as a number, 0 when it is none
};
QueryAnswerLine parse_query_answer_line(std::string_view line);
// The same into `out`, reusing its strings' memory.
void parse_query_answer_line(std::string_view line, QueryAnswerLine& out);

enum class IndexerReadiness { Ready, Building, Unavailable };

// The state in a status answer (split at every TAB): ready only for exactly "ready"; none when
// the line is no status answer.
std::optional<IndexerReadiness> parse_status_reply(std::string_view line);

}  // namespace tovimar
