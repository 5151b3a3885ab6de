/*
 * Checks the messages exchanged by the indexer service and its client: the framing, the request
 * and reply texts, and how the client reads an answer up to its end. Texts are built and parsed
 * directly, while framing and whole answers run over a connected socket pair on which the test
 * plays the other side. A message is a four-byte length followed by fields parted by TABs, so
 * paths and needles are escaped before they are joined. Writers of large data run in a thread of
 * their own, which has to be joined before an ASSERT can leave the test.
 */
#include "search/indexer_protocol.h"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <thread>

#include "search/indexer_client.h"

namespace tovimar {
namespace {

// Both ends of a connected pair of stream sockets.
struct SocketPair {
    // The failure check is an EXPECT because an ASSERT returns from the function, which a
    // constructor does not allow.
    SocketPair() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        near = std::make_unique<SocketStream>(UniqueFd(fds[0]));
        far = UniqueFd(fds[1]);
    }
    void send_raw(std::string_view bytes) const {
        // The socket blocks, so a large send waits until the other end reads; callers with more
        // than the socket buffer holds must send from another thread. MSG_NOSIGNAL turns a closed
        // peer into a failed check instead of a signal that ends the process.
        EXPECT_EQ(::send(far.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Held by pointer so that a test can close this end early by resetting it.
    std::unique_ptr<SocketStream> near;
    UniqueFd far;
};

// Builds the prefix apart from frame_message, lowest byte first, so that a test can announce a
// length that does not match what follows.
std::string length_prefix(uint32_t length) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(length >> shift));
    return out;
}

TEST(IndexerProtocol, FrameIsLittleEndianLengthThenText) {
    // The size is given because the literal contains zero bytes, at which a plain conversion would
    // stop.
    EXPECT_EQ(frame_message("S"), std::string("\x01\x00\x00\x00S", 5));
    EXPECT_EQ(frame_message(""), std::string(4, '\0'));
    // 258 is 0x0102, so the low byte 02 comes first and 01 second; a length below 256 would not
    // show the order of the bytes.
    EXPECT_EQ(frame_message(std::string(258, 'x')).substr(0, 4),
              std::string("\x02\x01\x00\x00", 4));
}

// A length of 0 is a valid message and gives an empty text, unlike the nullopt of a refused one.
// For the length one past the limit nothing but the prefix is sent.
TEST(IndexerProtocol, ReaderTakesExactlyTheLimitAndRefusesOneMore) {
    struct Case {
        uint32_t length;
        bool accepted;
    } cases[] = {{max_message_bytes, true}, {max_message_bytes + 1, false}, {0, true}};
    for (const Case& c : cases) {
        SocketPair pair;
        // The text at the limit may be larger than the socket buffer, so it is written while this
        // thread reads.
        std::thread writer([&] {
            pair.send_raw(length_prefix(c.length));
            if (c.accepted) pair.send_raw(std::string(c.length, 'a'));
            pair.far.reset();
        });
        const std::optional<std::string> text = read_frame(*pair.near);
        // Joined before the checks: a failing ASSERT would leave the loop with the thread still
        // running, and destroying it then ends the process.
        writer.join();
        ASSERT_EQ(text.has_value(), c.accepted) << c.length;
        if (text) {
            EXPECT_EQ(text->size(), c.length);
        }
    }
}

TEST(IndexerProtocol, ShortReadsFailTheClientReadAndAnyBytesPass) {
    struct Case {
        std::string bytes;
        std::optional<std::string> read;
    } cases[] = {
        {length_prefix(3) + "H\tx", "H\tx"},
        {length_prefix(5) + "H\tx", std::nullopt},   // closed inside the text
        {std::string("\x02\x00", 2), std::nullopt},  // closed inside the length
        {length_prefix(3) + "H\t\xff", "H\t\xff"},   // a file name need not be UTF-8
        {length_prefix(4) + "S\t\xc3\xa9", "S\t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        pair.send_raw(c.bytes);
        // Closed before the read, so that a message cut short meets the end of the stream instead
        // of waiting for more bytes. The few bytes already sent can still be read.
        pair.far.reset();
        EXPECT_EQ(read_pipe_message(*pair.near), c.read) << c.bytes;
    }
}

// A missing field is nullopt, not an empty string, and nothing is trimmed: "S " is a kind of its
// own. Text is split first and unescaped after, so an escaped TAB cannot part fields. A third raw
// TAB stays in the scope. Invalid UTF-8 in the needle becomes U+FFFD, while the scope keeps its
// bytes because a path may hold any.
TEST(IndexerProtocol, ServiceSplitsRequestsAtTheFirstTwoTabs) {
    struct Case {
        std::string text;
        std::string kind;
        std::optional<std::string> needle, scope;
    } cases[] = {
        {"", "", {}, {}},
        {"s", "s", {}, {}},
        {"S ", "S ", {}, {}},
        {"S\tx", "S", "x", {}},
        {"Q", "Q", {}, {}},
        {"Q\t  ", "Q", "  ", {}},
        {"Q\treport\t/home/u", "Q", "report", "/home/u"},
        {"Q\ta\tb\tc", "Q", "a", "b\tc"},
        {"Q\tx\xffy\t-", "Q", "x\xef\xbf\xbdy", "-"},
        {"Q\ta\\tb\t/x\\\\y\xff", "Q", "a\tb", "/x\\y\xff"},  // the scope stays bytes
    };
    for (const Case& c : cases) {
        const IndexerRequest request = parse_request(c.text);
        EXPECT_EQ(request.kind, c.kind) << c.text;
        EXPECT_EQ(request.needle, c.needle) << c.text;
        EXPECT_EQ(request.scope, c.scope) << c.text;
    }
}

// A scope of nullopt is sent as "-". The spaces around the needle are kept, and parsing a built
// request gives back the same needle and scope.
TEST(IndexerProtocol, QueryRequestKeepsItsFieldsApart) {
    EXPECT_EQ(query_request(" notes ", std::nullopt), "Q\t notes \t-");
    EXPECT_EQ(query_request("a\tb\rc\nd", std::string_view("/x\ty")), "Q\ta\\tb\\rc\\nd\t/x\\ty");
    const IndexerRequest back = parse_request(query_request("a\tb\\", std::string_view("/x\ny")));
    EXPECT_EQ(back.needle, "a\tb\\");
    EXPECT_EQ(back.scope, "/x\ny");
}

// The count is what follows the last TAB, provided it is a plain number. "/a", TAB, "b", TAB, "7"
// is the scope "/a TAB b" with count 7, whereas "3x" or "-1" stays part of the scope and the count
// is nullopt.
TEST(IndexerProtocol, FirstHitsRequestsCarryTheirCountAfterTheScope) {
    struct Case {
        std::string text;
        std::optional<std::string> needle, scope;
        std::optional<size_t> first;
    } cases[] = {
        {"F\tx\t-\t300", "x", "-", 300},
        {"F\tx\t/a\\tb\t7", "x", "/a\tb", 7},   // an escaped TAB stays in the scope
        {"F\tx\t/a\tb\t7", "x", "/a\tb", 7},    // the last TAB parts the count
        {"F\tx\t/a", "x", "/a", std::nullopt},  // no count
        {"F\tx\t/a\t3x", "x", "/a\t3x", std::nullopt},
        {"F\tx\t/a\t-1", "x", "/a\t-1", std::nullopt},
        {"Q\tx\t/a\t3", "x", "/a\t3", std::nullopt},  // only "F" has a count
    };
    for (const Case& c : cases) {
        const IndexerRequest request = parse_request(c.text);
        EXPECT_EQ(request.needle, c.needle) << c.text;
        EXPECT_EQ(request.scope, c.scope) << c.text;
        EXPECT_EQ(request.first, c.first) << c.text;
    }
    EXPECT_EQ(first_hits_request(" a ", std::nullopt, 300), "F\t a \t-\t300");
    const IndexerRequest back =
        parse_request(first_hits_request("a\tb", std::string_view("/x\ty\\"), 12));
    EXPECT_EQ(back.kind, "F");
    EXPECT_EQ(back.needle, "a\tb");
    EXPECT_EQ(back.scope, "/x\ty\\");
    EXPECT_EQ(back.first, 12u);
}

// The four bytes TAB, CR, LF and backslash become two bytes each and the rest pass unchanged, so
// backslash, TAB, backslash grows from three bytes to six. In the long rows the specials sit at
// offset 30, at 15 and 32, and again at 15 and 32: the last byte of one sixteen-byte step and the
// first of a later one.
TEST(IndexerProtocol, FieldEscapingGoesBothWays) {
    struct Case {
        std::string bytes;
        std::string escaped;
    } cases[] = {
        {"", ""},
        {"/plain/path", "/plain/path"},
        {"tab\tchar", "tab\\tchar"},
        {"cr\rlf\n", "cr\\rlf\\n"},
        {"back\\slash", "back\\\\slash"},
        {"\\t", "\\\\t"},  // a backslash before a "t" stays two bytes
        {"\\\t\\", "\\\\\\t\\\\"},
        {"\xff\xc0\xaf\xed\xa0\x80", "\xff\xc0\xaf\xed\xa0\x80"},  // not UTF-8: as is
        {std::string("nul\0in", 6), std::string("nul\0in", 6)},
        // Long paths are looked at sixteen bytes a step: specials at and past each step's edge.
        {"/home/someone/0123456789abcdef\tfolder", "/home/someone/0123456789abcdef\\tfolder"},
        {"/sixteen/bytes/\n/and thirty-one \r", "/sixteen/bytes/\\n/and thirty-one \\r"},
        {"0123456789abcde\\0123456789abcdef\\", "0123456789abcde\\\\0123456789abcdef\\\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(escape_field(c.bytes), c.escaped) << c.bytes;
        EXPECT_EQ(unescape_field(c.escaped), c.bytes) << c.escaped;
        // The rule the field splitting rests on: no raw TAB, CR or LF is left in an escaped field.
        EXPECT_EQ(escape_field(c.bytes).find_first_of("\t\r\n"), std::string::npos);
    }
    // Text no service writes: a lone or unknown escape stands for itself.
    EXPECT_EQ(unescape_field("end\\"), "end\\");
    EXPECT_EQ(unescape_field("\\x\\"), "\\x\\");
}

// The second field of a status reply is the state and the third a count. A hit carries the escaped
// path, the flag as 1 or 0 and the size, which must print correctly up to the largest 64-bit
// value.
TEST(IndexerProtocol, RepliesAsTheServiceWritesThem) {
    EXPECT_EQ(status_reply(true, 0), "S\tbuilding\t0");
    EXPECT_EQ(status_reply(false, 12345), "S\tready\t12345");
    EXPECT_EQ(hit_reply({"/m/a b", true, 0}), "H\t/m/a b\t1\t0");
    EXPECT_EQ(hit_reply({"/m/tab\tchar\n", false, 3}), "H\t/m/tab\\tchar\\n\t0\t3");
    EXPECT_EQ(hit_reply({"/m/f", false, 18446744073709551615u}),
              "H\t/m/f\t0\t18446744073709551615");
    EXPECT_EQ(done_reply(3), "D\t3");
}

// The client reads damaged lines without failing. Only an exact "1" sets the flag, so "01" reads
// as false. The size is everything after the third TAB and has to be a number as a whole: both
// "12kb" and "7 TAB extra" give 0. An "E" without a text gets the message "error", and unknown
// kinds, including a lower-case "h", become Other.
TEST(IndexerProtocol, ClientReadsQueryAnswerLines) {
    using Kind = QueryAnswerLine::Kind;
    struct Case {
        std::string line;
        Kind kind;
        IndexHit hit;
        std::string error;
        // The default lets rows without a count leave it out; they are still compared, against 0.
        uint64_t count = 0;
    } cases[] = {
        {"H\t/m/x\t1\t42", Kind::Hit, {"/m/x", true, 42}, ""},
        {"H\t/m/tab\\tchar\t0\t5", Kind::Hit, {"/m/tab\tchar", false, 5}, ""},
        {"H\t/m/\xff\xfe\t0\t1", Kind::Hit, {"/m/\xff\xfe", false, 1}, ""},
        {"H\t/m/x\t0\t12kb", Kind::Hit, {"/m/x", false, 0}, ""},
        {"H\t/m/x\t01\t7", Kind::Hit, {"/m/x", false, 7}, ""},
        {"H\t/m/x\t1\t7\textra", Kind::Hit, {"/m/x", true, 0}, ""},
        {"H\t/m/x", Kind::Hit, {"/m/x", false, 0}, ""},
        {"H", Kind::Hit, {"", false, 0}, ""},
        {"D\t3", Kind::Done, {}, "", 3},
        {"D\t50000", Kind::Done, {}, "", 50000},
        {"D\tbye", Kind::Done, {}, ""},
        {"D", Kind::Done, {}, ""},
        {"E\tbuilding", Kind::Failed, {}, "building"},
        {"E", Kind::Failed, {}, "error"},
        {"E\tno\tmore", Kind::Failed, {}, "no"},
        {"Z\twhat", Kind::Other, {}, ""},
        {"h\t/m/x\t1\t1", Kind::Other, {}, ""},
    };
    for (const Case& c : cases) {
        const QueryAnswerLine got = parse_query_answer_line(c.line);
        EXPECT_EQ(got.kind, c.kind) << c.line;
        if (c.kind == Kind::Hit) {
            EXPECT_EQ(got.hit, c.hit) << c.line;
        }
        EXPECT_EQ(got.error, c.error) << c.line;
        EXPECT_EQ(got.count, c.count) << c.line;
    }
}

// Only the exact word "ready" counts as ready; another case, a trailing space or a missing field
// reads as still building. A line whose kind is not "S" gives nullopt, and "S ready" is such a
// line because no TAB parts it.
TEST(IndexerProtocol, ClientReadsStatusAnswers) {
    struct Case {
        std::string line;
        std::optional<IndexerReadiness> state;
    } cases[] = {
        {"S\tready\t10", IndexerReadiness::Ready},
        {"S\tready", IndexerReadiness::Ready},
        {"S\tbuilding\t0", IndexerReadiness::Building},
        {"S\tReady\t1", IndexerReadiness::Building},
        {"S\tready \t1", IndexerReadiness::Building},
        {"S", IndexerReadiness::Building},
        {"E\tbad request", std::nullopt},
        {"S ready", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_status_reply(c.line), c.state) << c.line;
}

// Unless a case closes it, the far end stays open, so the reader has to return at "D" or "E" by
// itself; waiting for the connection to end would hang. Hits that arrived before a break have
// already been passed on, which is why the last case counts 1 beside its error.
TEST(IndexerProtocol, QueryAnswerEndsAtDoneAndSkipsOtherKinds) {
    struct Case {
        std::vector<std::string> lines;
        bool closes;
        size_t hits;
        std::optional<std::string> error;
    } cases[] = {
        {{"H\t/a\t0\t1", "Z\tnoise", "H\t/b\t1\t0", "D\t2"}, false, 2, std::nullopt},
        {{"D\t0"}, false, 0, std::nullopt},
        {{"E\tbuilding"}, false, 0, "building"},
        {{"H\t/a\t0\t1"}, true, 1, "indexer closed pipe mid-query"},
    };
    for (const Case& c : cases) {
        SocketPair pair;
        for (const std::string& line : c.lines) pair.send_raw(frame_message(line));
        if (c.closes) pair.far.reset();
        size_t hits = 0;
        const Status done = read_query_answer(*pair.near, [&](const IndexHit&) { ++hits; });
        EXPECT_EQ(hits, c.hits);
        EXPECT_EQ(done.ok(), !c.error);
        if (c.error) {
            EXPECT_EQ(done.error().message, *c.error);
        }
    }
}

// The limit on the client's side does not depend on the service keeping to its own: 50000 hits are
// passed on, and the next one ends the read with an error.
TEST(IndexerProtocol, ClientStopsAfterTheMostHitsAServiceMaySend) {
    SocketPair pair;
    // About 600 KB go out in a single send (50001 frames of 12 bytes, then the "D"), which may not
    // fit the socket buffer, hence the thread. The result of the send is not checked, because the
    // reader stops early and closes its end.
    std::thread writer([&] {
        std::string batch;
        for (int i = 0; i < 50001; ++i) batch += frame_message("H\t/a\t0\t1");
        batch += frame_message("D\t50001");
        ::send(pair.far.get(), batch.data(), batch.size(), MSG_NOSIGNAL);
        pair.far.reset();
    });
    size_t hits = 0;
    const Status done = read_query_answer(*pair.near, [&](const IndexHit&) { ++hits; });
    // Closing the reading end makes a send that is still blocked fail; without this the join below
    // could wait forever.
    pair.near.reset();
    writer.join();
    EXPECT_EQ(hits, 50000u);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message, "indexer sent too many hits");
}

}  // namespace
}  // namespace tovimar
