/*
 * Checks how three clipboard texts (a GNOME list, a URI list and a KDE cut mark) become paths plus
 * a cut flag, and how the same three texts are written. Parsing cases are tables of input and
 * expected result, and a round trip feeds the writer's output back into the parser, so both sides
 * must agree on escaping. The last test covers dropped URI lists, which are stricter: one entry
 * that is not a local file rejects the whole list, whereas clipboard parsing drops such entries
 * and keeps the rest.
 */
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/file_uri.h"

namespace tovimar {
namespace {

TEST(ClipboardPayload, ReadsTheListsOtherFileManagersWrite) {
    struct Case {
        const char* what;
        // Filled in the order GNOME text, URI list, KDE cut mark; nullopt means the clipboard
        // lacks that format.
        ClipboardPayload payload;
        std::vector<std::string> paths;
        bool cut;
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"GNOME cut", {"cut\nfile:///a/x\nfile:///a/y", none, none}, {"/a/x", "/a/y"}, true},
        {"GNOME copy beats a KDE cut mark",
         {"copy\r\nfile:///a/x\r\n", "file:///a/other\r\n", "1"},
         {"/a/x"},
         false},
        {"uri-list with the KDE cut mark", {none, "file:///a/x\r\nfile:///a/y\r\n", "1"},
         {"/a/x", "/a/y"}, true},
        {"uri-list with KDE copy", {none, "file:///a/x\r\n", "0"}, {"/a/x"}, false},
        {"uri-list alone", {none, "# comment\r\nfile:///a/x\r\n", none}, {"/a/x"}, false},
        {"non-file and remote URIs dropped",
         {none, "http://h/x\r\nfile://elsewhere/y\r\nfile://localhost/z\r\nfile:/w\r\n", none},
         {"/z", "/w"}, false},
        {"escapes, blanks and bytes that are not UTF-8",
         {"copy\nfile:///a/b%20c%FF.txt", none, none}, {"/a/b c\xff.txt"}, false},
    };
    for (const Case& c : cases) {
        const Result<ClipboardFileList> list = parse_clipboard_files(c.payload);
        ASSERT_TRUE(list) << c.what << ": " << list.error().message;
        EXPECT_EQ(list->paths, c.paths) << c.what;
        EXPECT_EQ(list->cut, c.cut) << c.what;
    }
}

TEST(ClipboardPayload, SaysWhyNothingCanBePasted) {
    EXPECT_EQ(parse_clipboard_files({}).error().message, "no files in clipboard");
    EXPECT_EQ(parse_clipboard_files({std::nullopt, "http://x/y\r\n", std::nullopt}).error().message,
              "clipboard file list is empty");
    EXPECT_EQ(read_clipboard_files(ClipboardPort{}).error().message, "OpenClipboard failed");
    // In order: an escape cut short, an escape without hex digits, an encoded NUL, which no path
    // can hold, and a file: URI without an absolute path.
    for (const char* bad : {"file:///a%2", "file:///a%zz", "file:///a%00b", "file:relative"}) {
        EXPECT_FALSE(decode_file_uri(bad)) << bad;
    }
}

TEST(ClipboardPayload, WhatWeWriteReadsBackExactly) {
    // A bare percent sign has to be written as %25, or the reader would take it for the start of
    // an escape.
    const std::vector<std::string> paths = {"/w/a b.txt", "/w/\xfe\xff", "/w/100%"};
    for (const bool cut : {false, true}) {
        const auto formats = clipboard_file_formats(paths, cut);
        ASSERT_TRUE(formats);
        const auto read = parse_clipboard_files(
            {formats->at("x-special/gnome-copied-files"), formats->at("text/uri-list"),
             formats->at("application/x-kde-cutselection")});
        ASSERT_TRUE(read);
        EXPECT_EQ(read->paths, paths);
        EXPECT_EQ(read->cut, cut);
        // The 24 characters are the 19 of the first URI, its CR LF and the first three of the next
        // line.
        EXPECT_EQ(formats->at("text/uri-list").substr(0, 24), "file:///w/a%20b.txt\r\nfil");
    }
    EXPECT_EQ(clipboard_file_formats({}, false).error().message, "no path");
}

TEST(DroppedUriList, OnlyLocalFilesAreTaken) {
    struct Case {
        const char* list;
        // nullopt means the list is refused as a whole, which a comment-only or empty list is too.
        std::optional<std::vector<std::string>> paths;
    };
    const Case cases[] = {
        {"file:///a%20b/c%25\r\n# comment\r\nfile://localhost/x%E9\r\n",
         std::vector<std::string>{"/a b/c%", "/x\xE9"}},
        {"file:///one\nfile:///two", std::vector<std::string>{"/one", "/two"}},
        {"http://example.com/a.txt\r\n", std::nullopt},
        {"file:///ok\r\nhttp://example.com/a.txt\r\n", std::nullopt},
        {"file://otherhost/a\r\n", std::nullopt},
        {"file:///nul%00\r\n", std::nullopt},
        {"# only a comment\r\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(local_uri_list_paths(c.list), c.paths) << c.list;
}

}  // namespace
}  // namespace tovimar
