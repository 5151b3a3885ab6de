/*
 * Pins the exact strings that the text helpers return for sizes, durations, file times, file
 * kinds, shortened names, file URLs and search URLs. Most tests walk a table of inputs and
 * expected texts and label a failure with its input or index. The time test changes the TZ
 * variable of the whole process within a scope that restores it, and the file URL test does the
 * same by hand with the working directory. The tests that need real paths use a temporary folder.
 */
#include "data/text_format.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(TextFormatSizes, UnitsAndDecimals) {
    struct Case {
        // A closure lets functions with different parameters share one table.
        std::function<std::string()> run;
        std::string want;
    };
    // The unit is chosen before rounding: 1048575 bytes is still below 1 MB, so it is divided by
    // 1024 and rounds up to 1024.0 KB. GB is the largest unit, which is why 5 << 40 gives 5120.0
    // GB. The short form drops the decimals for KB but keeps one for MB, and the precise form uses
    // two from MB upwards. Durations change to seconds at 100 ms, and 1250 ms is an exact tie that
    // goes to the even digit, 1.2.
    const std::vector<Case> cases{
        {[] { return format_size(0); }, "0 B"},
        {[] { return format_size(1023); }, "1023 B"},
        {[] { return format_size(1024); }, "1.0 KB"},
        {[] { return format_size(1536); }, "1.5 KB"},
        {[] { return format_size(1048576 - 1); }, "1024.0 KB"},
        {[] { return format_size(1073741824); }, "1.0 GB"},
        {[] { return format_size(5ULL << 40); }, "5120.0 GB"},
        {[] { return format_size_short(1024, false); }, "1 KB"},
        {[] { return format_size_short(1023, false); }, "1023 B"},
        {[] { return format_size_short(2560, false); }, "2 KB"},  // 2.5 ties to even
        {[] { return format_size_short(3584, false); }, "4 KB"},  // 3.5 ties to even
        {[] { return format_size_short(1572864, false); }, "1.5 MB"},
        {[] { return format_size_short(123456789, true); }, ""},
        {[] { return format_size_precise(1048576); }, "1.00 MB"},
        {[] { return format_size_precise(1536); }, "1.5 KB"},
        {[] { return format_size_precise(1610612736); }, "1.50 GB"},
        {[] { return format_size_precise(7); }, "7 B"},
        {[] { return format_duration_ms(0); }, "0 ms"},
        {[] { return format_duration_ms(99); }, "99 ms"},
        {[] { return format_duration_ms(100); }, "0.1 s"},
        {[] { return format_duration_ms(1250); }, "1.2 s"},
        {[] { return format_duration_ms(1350); }, "1.4 s"},
        {[] { return format_duration_ms(61000); }, "61.0 s"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].run(), cases[i].want) << "case " << i;
    }
}

TEST(TextFormatSizes, SplitsUnitForDrawing) {
    struct Case {
        std::string_view text, number, unit;
        SizeUnitTint tint;
    };
    // The split happens at a space, so "5GB" and the lone dash stay whole as the number with an
    // empty unit. Only GB and MB get a tint.
    for (const Case& c :
         {Case{"1.5 GB", "1.5", "GB", SizeUnitTint::Gigabytes},
          Case{"12.00 MB", "12.00", "MB", SizeUnitTint::Megabytes},
          Case{"3 KB", "3", "KB", SizeUnitTint::None},
          Case{"1023 B", "1023", "B", SizeUnitTint::None}, Case{"", "", "", SizeUnitTint::None},
          Case{"\u2014", "\u2014", "", SizeUnitTint::None},
          Case{"5GB", "5GB", "", SizeUnitTint::None}}) {
        const SizeTextParts parts = split_size_text(c.text);
        EXPECT_EQ(parts.number, c.number) << c.text;
        EXPECT_EQ(parts.unit, c.unit) << c.text;
        EXPECT_EQ(parts.tint, c.tint) << c.text;
    }
}

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The value is copied because the pointer from getenv may no longer be valid after setenv.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it has parsed, so it must be told to read TZ again after
        // each change.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            // A variable that was not set has to be removed, since an empty TZ does not mean the
            // same as a missing one.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from TZ set to an empty text.
    std::optional<std::string> old_;
};

TEST(TextFormatTimes, LocalAndUtcForms) {
    // File times count steps of 100 ns, so Unix seconds are multiplied by ten million and added to
    // the value for 1970.
    constexpr uint64_t epoch = kUnixEpochFiletime;
    // 2024-05-01 09:59:30 UTC.
    constexpr uint64_t may = epoch + 1714557570ULL * 10'000'000ULL;
    {
        // POSIX zone texts count hours west of Greenwich, so CST-8 is eight hours ahead and
        // 09:59:30 becomes 17:59. The seconds are cut off, not rounded.
        ScopedTimeZone zone("CST-8");
        EXPECT_EQ(format_filetime_local(epoch), "1970-01-01 08:00");
        EXPECT_EQ(format_filetime_local(may), "2024-05-01 17:59");
    }
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(format_filetime_local(epoch), "1970-01-01 00:00");
        // One step before 1970 is treated like a missing time and gives an empty text; the UTC
        // form gives a dash instead.
        EXPECT_EQ(format_filetime_local(epoch - 1), "");
        EXPECT_EQ(format_filetime_local(std::nullopt), "");
    }
    {
        // EST5 is five hours behind, so 09:59 turns into 04:59, while the UTC form must ignore the
        // zone.
        ScopedTimeZone zone("EST5");
        EXPECT_EQ(format_filetime_local(may), "2024-05-01 04:59");
        EXPECT_EQ(format_filetime_utc(may), "2024-05-01 09:59:30 UTC");
    }
    EXPECT_EQ(format_filetime_utc(epoch), "1970-01-01 00:00:00 UTC");
    EXPECT_EQ(format_filetime_utc(epoch - 1), "\u2014");
    EXPECT_EQ(format_filetime_utc(0), "\u2014");
}

TEST(TextFormatNames, FileKinds) {
    struct Case {
        std::string_view path;
        bool folder;
        std::string_view want;
    };
    // The folder flag wins over the name, so a folder called photo.JPG is just a folder. For files
    // only the last extension counts, and it is matched and shown in lower case.
    for (const Case& c : {
             // Leading dots do not start an extension, so .gitignore has none but ..hidden.PNG
             // does. A trailing dot, a dot in a parent folder and an extension that is not valid
             // UTF-8 all end in plain "File".
             Case{"/x/photos", true, "Folder"},
             Case{"/x/photo.JPG", true, "Folder"},
             Case{"/x/ARCHIVE.TAR.GZ", false, "Archive (.gz)"},
             Case{"/x/.gitignore", false, "File"},
             Case{"/x/Makefile", false, "File"},
             Case{"/x/trailing.", false, "File"},
             Case{"/x/..hidden.PNG", false, "Image (.png)"},
             Case{"/x/a.pdf", false, "PDF document"},
             Case{"/x/a.Docx", false, "Word document"},
             Case{"/x/a.xls", false, "Excel spreadsheet"},
             Case{"/x/a.ppt", false, "PowerPoint"},
             Case{"/x/a.md", false, "Text (.md)"},
             Case{"/x/a.h", false, "Source code (.h)"},
             Case{"/x/a.ps1", false, "Application (.ps1)"},
             Case{"/x/a.yml", false, "Config (.yml)"},
             Case{"/x/a.webm", false, "Video (.webm)"},
             Case{"/x/a.m4a", false, "Audio (.m4a)"},
             Case{"/x/a.Blend", false, ".blend file"},
             Case{"/x/a.\xC3\x89T\xC3\x89", false, ".\xC3\x89t\xC3\x89 file"},  // ASCII only
             Case{"/x/a.b\xff", false, "File"},
             Case{"/x.d/noext", false, "File"},
         }) {
        EXPECT_EQ(describe_file_kind(c.path, c.folder), c.want) << c.path;
    }
}

TEST(TextFormatNames, EllipsizeCountsCharacters) {
    const std::string a28(28, 'a');
    EXPECT_EQ(ellipsize_middle(a28), a28);
    const std::string digits29 = "abcdefghijklmnopqrstuvwxyz012";
    // The default limit of 28 includes the ellipsis: 14 characters stay in front and 13 at the
    // back, so o and p drop out.
    EXPECT_EQ(ellipsize_middle(digits29), "abcdefghijklmn\u2026qrstuvwxyz012");
    std::string cjk28;
    for (int i = 0; i < 28; ++i) cjk28 += "\u6587";
    EXPECT_EQ(ellipsize_middle(cjk28), cjk28);  // 84 bytes, 28 characters
    std::string cjk29 = cjk28 + "\u5b57";
    std::string want;
    for (int i = 0; i < 14; ++i) want += "\u6587";
    want += "\u2026";
    for (int i = 0; i < 12; ++i) want += "\u6587";
    want += "\u5b57";
    EXPECT_EQ(ellipsize_middle(cjk29), want);
}

// One place of the limit goes to the ellipsis and the front gets the odd one: limit 8 keeps four
// and three, limit 2 keeps one and none. The literal with the invalid byte is split in two because
// the letters after \xff are hex digits and would be read as part of the escape.
TEST(TextFormatNames, EllipsizeToALimit) {
    struct Case {
        std::string_view text;
        std::size_t limit;
        std::string_view want;
    } cases[] = {
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghij", 8, "abcd\u2026hij"},
        {"abcdefghij", 7, "abc\u2026hij"},
        {"abcdefghij", 2, "a\u2026"},
        {"abcdefghij", 1, "\u2026"},
        {"\u00e9\u00e9\u00e9\u00e9", 3, "\u00e9\u2026\u00e9"},
        {"ab\xff"
         "cdef",
         4, "ab\u2026f"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ellipsize_middle(c.text, c.limit), c.want) << c.text << " " << c.limit;
    }
}

TEST(TextFormatNames, FileUrls) {
    EXPECT_EQ(file_url_for_path("/a b/c"), "file:///a b/c");
    EXPECT_EQ(file_url_for_path("/x/back\\slash%20.txt"), "file:///x/back\\slash%20.txt");
    testing::TempDir dir;
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    // A relative path is resolved against the working directory, so the test moves to a known one.
    // The file sub/f.txt is never created, so the URL must not depend on it existing.
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::string relative = file_url_for_path("sub/f.txt");
    // The old directory is restored before the remaining checks, since a failed one would return
    // early and leave later tests in the wrong place.
    ASSERT_EQ(chdir(saved), 0);
    char real[4096];
    // The temporary folder may be reached through a symbolic link, while the working directory is
    // reported with links resolved.
    ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(relative, "file://" + std::string(real) + "/sub/f.txt");
}

TEST(TextFormatNames, UniqueChildPathSkipsTakenNames) {
    testing::TempDir dir;
    EXPECT_EQ(unique_child_path(dir.path(), "a", "txt"), dir / "a.txt");
    dir.write("a.txt", "");
    dir.write("a (1).txt", "");
    // Numbering starts at 1 and goes on to the first free name.
    EXPECT_EQ(unique_child_path(dir.path(), "a", "txt"), dir / "a (2).txt");
    // A test for existence that follows links would report this name as free, because the target
    // is missing.
    ASSERT_EQ(symlink("nowhere", (dir / "New folder").c_str()), 0);  // a dangling link is taken
    // An empty extension adds no dot.
    EXPECT_EQ(unique_child_path(dir.path(), "New folder", ""), dir / "New folder (1)");
}

TEST(TextFormatLocations, PercentDecode) {
    // Incomplete or wrong escapes stay as text and decoding continues after them, so "%zz%41"
    // gives "%zzA". Decoded bytes that do not form UTF-8 become the replacement character.
    for (const auto& [in, want] : std::vector<std::pair<std::string, std::string>>{
             {"a%20b", "a b"},
             {"%e6%96%87%E5%AD%97", "\u6587\u5b57"},
             {"100%", "100%"},
             {"%4", "%4"},
             {"%zz%41", "%zzA"},
             {"%ff", "\ufffd"},
             {"%2F%5C", "/\\"},
         }) {
        EXPECT_EQ(percent_decode(in), want) << in;
    }
}

TEST(TextFormatLocations, SearchUrls) {
    // The query is escaped but the root is appended as it is, and an empty root leaves out the
    // whole root part.
    EXPECT_EQ(build_search_url("a?b&c%", "/x y"), "search://a%3Fb%26c%25?root=/x y");
    EXPECT_EQ(build_search_url("q", ""), "search://q");

    const auto parsed = parse_search_url("search://%3Fa%26b?root=%2Fx%5C");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->query, "?a&b");
    // The root is not decoded on reading, which matches how it is written.
    EXPECT_EQ(parsed->root, "%2Fx%5C");

    // The wide ideographic blank is trimmed as well as ASCII blanks and tabs.
    const auto bare = parse_search_url("search://\u3000 notes \t");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->query, "notes");
    EXPECT_FALSE(bare->root);
    // The scheme is case sensitive and must stand at the very start.
    EXPECT_FALSE(parse_search_url("Search://x"));
    EXPECT_FALSE(parse_search_url("/home/search://x"));

    // The percent sign in the query is escaped itself, so "50%3F" does not come back as "50?". The
    // root contains the separator again, so the split has to be at the first one.
    const auto round = parse_search_url(build_search_url("50%3F & ?", "/r?root=/s"));
    ASSERT_TRUE(round);
    EXPECT_EQ(round->query, "50%3F & ?");
    EXPECT_EQ(round->root, "/r?root=/s");
}

TEST(TextFormatLocations, UnescapeUndoesEscapeForEveryText) {
    // Every text of up to four characters over the characters the escapes are made of.
    const std::string alphabet = "%?&235Ff6";
    std::vector<std::string> texts{""};
    // Each round extends only the texts added by the round before, from start to end. With nine
    // characters that makes 1 + 9 + 81 + 729 + 6561 = 7381 texts.
    for (std::size_t start = 0, len = 0; len < 4; ++len) {
        // The end is fixed before the loop because the vector grows inside it; using the live size
        // would never finish.
        const std::size_t end = texts.size();
        for (std::size_t i = start; i < end; ++i) {
            for (char c : alphabet) texts.push_back(texts[i] + c);
        }
        start = end;
    }
    for (const std::string& t : texts) {
        // Stopping at the first mismatch avoids thousands of messages from one fault.
        ASSERT_EQ(unescape_search_component(escape_search_component(t)), t) << t;
    }
    EXPECT_EQ(unescape_search_component("%3f%3F%26%25"), "??&%");
    // Only escapes for ?, & and % are undone here, unlike in percent_decode, so an encoded slash
    // stays as text.
    EXPECT_EQ(unescape_search_component("%2F"), "%2F");
}

}  // namespace
}  // namespace tovimar
