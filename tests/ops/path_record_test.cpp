/*
 * Pins the text form that lets a path stand on one line of a record: valid UTF-8 stays readable,
 * while control bytes, backslashes and bytes that are not valid UTF-8 become escapes. Reading the
 * text back must give the same bytes, or nothing when an escape is malformed.
 */
#include "ops/path_record.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PathRecord, EveryByteComesBackAndOrdinaryNamesReadAsThemselves) {
    struct Case {
        std::string path;
        std::string text;
    };
    const Case cases[] = {
        {"/home/ann/report.txt", "/home/ann/report.txt"},
        {"/d/report ", "/d/report "},
        {"/d/Grüße – 日本.txt", "/d/Grüße – 日本.txt"},
        {"/d/line1\nline2.txt", "/d/line1\\nline2.txt"},
        {"/d/a\tb\rc", "/d/a\\tb\\rc"},
        {"/d/back\\slash", "/d/back\\\\slash"},
        {"/d/\xff\xfe", "/d/\\xFF\\xFE"},
        {"/d/caf\xe9.txt", "/d/caf\\xE9.txt"},
        {"/d/\x1f\x7f", "/d/\\x1F\\x7F"},
        {"/d/\xe6\x97", "/d/\\xE6\\x97"},  // a cut-short UTF-8 sequence
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_to_record_text(c.path), c.text);
        EXPECT_EQ(path_from_record_text(c.text), c.path) << c.text;
    }
    std::string every_byte;
    // Starts at 1 because a path cannot hold a zero byte.
    for (int b = 1; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
    const std::string long_name = "/d/" + std::string(255, '\xff');
    for (const std::string& path : {every_byte, long_name}) {
        const std::string text = path_to_record_text(path);
        // Newline and \x1f separate the parts of a record, so neither may appear in the text.
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(text.find('\x1f'), std::string::npos);
        EXPECT_EQ(path_from_record_text(text), path);
    }
}

TEST(PathRecord, ABackslashThatStartsNoEscapeIsNoRecord) {
    // In turn: a backslash at the end, an unknown letter, a single hex digit and two characters
    // that are not hex.
    for (const char* text : {"/d/\\", "/d/\\q", "/d/\\x4", "/d/\\xZZ"}) {
        EXPECT_EQ(path_from_record_text(text), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace tovimar
