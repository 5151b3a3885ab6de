/*
 * Checks JSON reading that refuses what a lenient parser would accept, and the writing side. Text
 * is parsed first, then single values are read by exact type, or a reader walks an object's fields
 * and collects the outcome in one error state. Writing covers short float text and indented
 * output.
 */
#include "data/json_strict.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(StrictJson, RejectsDuplicateKeysAtAnyDepthAndTrailingText) {
    EXPECT_TRUE(parse_json_strict(R"({"a":1,"b":{"a":2}})"));
    // Besides repeated keys, the list has text after the document, a byte that is not UTF-8, and
    // empty input.
    for (const char* text :
         {R"({"a":1,"a":2})", R"({"x":[{"k":1,"k":1}]})", R"({"o":{"p":{"q":1,"q":2}}})",
          R"({"a":1} x)", R"({"a":1}{})", "{\"a\":\"\xff\"}", ""}) {
        EXPECT_FALSE(parse_json_strict(text)) << text;
    }
}

TEST(StrictJson, SameKeyInSiblingObjectsIsFine) {
    EXPECT_TRUE(parse_json_strict(R"([{"k":1},{"k":2}])"));
}

TEST(StrictJson, TypedReadsDoNotConvert) {
    const Json doc = *parse_json_strict(R"({"s":"x","b":true,"i":3,"f":1.5,"n":null,"neg":-1})");
    EXPECT_FALSE(json_as<bool>(doc["s"]));
    EXPECT_FALSE(json_as<std::string>(doc["i"]));
    EXPECT_FALSE(json_as<int64_t>(doc["f"]));
    EXPECT_FALSE(json_as<uint32_t>(doc["neg"]));
    EXPECT_FALSE(json_as<bool>(doc["n"]));
    ASSERT_TRUE(json_as<float>(doc["i"])) << "an integer passes for a float";
    EXPECT_EQ(*json_as<float>(doc["i"]), 3.0f);
    // The largest float is about 3.4e38, so 1e39 has no finite float value.
    EXPECT_FALSE(json_as<float>(*parse_json_strict("1e39"))) << "beyond a float's range";
    EXPECT_EQ(*json_as<float>(*parse_json_strict("-3.4e38")), -3.4e38f);
    EXPECT_EQ(*json_as<int64_t>(doc["i"]), 3);
}

TEST(StrictJson, ObjectReaderKeepsDefaultsAndReportsTheFirstProblem) {
    const Json doc = *parse_json_strict(R"({"name":"x","size":"big","on":null})");
    JsonObjectReader reader(doc, "settings");
    std::string name;
    int64_t size = 7;
    bool missing = true;
    std::optional<bool> on = true;
    reader.required("name", name);
    reader.optional("absent", missing);
    // Null is accepted here because the target is itself optional, and it clears the earlier true.
    // An absent key leaves its target alone.
    reader.optional("on", on);
    EXPECT_TRUE(reader.ok());
    EXPECT_EQ(name, "x");
    EXPECT_TRUE(missing);
    EXPECT_FALSE(on.has_value());
    reader.optional("size", size);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(size, 7);
    // The second failure must not replace the first, so the error still names "size".
    reader.required("gone", name);
    EXPECT_NE(reader.error().find("size"), std::string::npos) << reader.error();
}

TEST(StrictJson, FloatsWriteInShortestRoundTripForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Widened to double, 0.1f would print as 0.10000000149011612; the short form still reads back
    // as the same float.
    for (const Case& c : {Case{14.0f, "14.0"}, Case{1.75f, "1.75"}, Case{0.1f, "0.1"},
                          Case{0.85f, "0.85"}, Case{-2.5f, "-2.5"}}) {
        EXPECT_EQ(json_float(c.value).dump(), c.text);
    }
}

TEST(StrictJson, PrettyTextKeepsKeyOrderAndNeverThrowsOnBrokenText) {
    Json doc;
    doc["zeta"] = 1;
    doc["alpha"] = std::string("bad \xff byte");
    const std::string text = dump_json_pretty(doc);
    EXPECT_LT(text.find("zeta"), text.find("alpha"));
    EXPECT_NE(text.find("{\n  \"zeta\": 1,"), std::string::npos) << text;
    // These three bytes are U+FFFD, the replacement character put in place of the invalid byte.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace tovimar
