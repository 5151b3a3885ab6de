/*
 * Pins both directions of the message text: parsing turns JSON into an event or refuses it, and
 * formatting turns an event into compact JSON or an error. Parsing is lenient about fields but
 * strict about the text as a whole. The second test joins the two by parsing what was just
 * formatted.
 */
#include "app/dds_message.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(DdsMessage, ParsesAnyJsonText) {
    // nullopt is expected where the text is not valid JSON. A missing or wrongly typed kind falls
    // back to "ping", and such a path becomes empty.
    struct Case {
        std::string text;
        std::optional<DdsEvent> event;
    } cases[] = {
        {R"({"kind":"yank","path":"/p"})", DdsEvent{"yank", "/p"}},
        {R"({"kind":"cd"})", DdsEvent{"cd", ""}},
        {R"({"path":"/only/path"})", DdsEvent{"ping", "/only/path"}},
        {R"({"kind":7,"path":["x"]})", DdsEvent{"ping", ""}},
        {R"(["cd","/p"])", DdsEvent{"ping", ""}},
        {R"( {"path" : "/a b", "kind" : "reveal", "extra": 1} )", DdsEvent{"reveal", "/a b"}},
        {"not json", std::nullopt},
        {R"({"kind":"cd")", std::nullopt},
        {"{\"kind\":\"\xff\"}", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_dds_message(c.text), c.event) << c.text;
}

TEST(DdsMessage, DatagramIsCompactJsonThatReadsBackUnchanged) {
    const Result<std::string> plain = format_dds_datagram({"yank", "/p"});
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(*plain, R"({"kind":"yank","path":"/p"})");

    const DdsEvent tricky{"k\"ind\\", "/a \"quoted\"\\back\nline\ttab"};
    const Result<std::string> text = format_dds_datagram(tricky);
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(*text, R"({"kind":"k\"ind\\","path":"/a \"quoted\"\\back\nline\ttab"})");
    EXPECT_EQ(parse_dds_message(*text), tricky);

    EXPECT_FALSE(format_dds_datagram({"cd", "/not\xff-utf8"}).ok());
}

}  // namespace
}  // namespace tovimar
