/*
 * Checks that a text preview holds at most the first 65,536 bytes of a file as valid UTF-8, that
 * an unchanged path and modification time bring back the earlier text, and that special files give
 * empty text while a missing one gives an error. File times are set by hand where the cache is
 * tested, so the outcome does not depend on the clock.
 */
#include "preview/text_preview.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::set_mtime;
using testing::TempDir;

std::string repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(TextPreview, TheFirst64KibAsUtf8WithACutCharacterReplaced) {
    TempDir dir;
    const std::string han = "\xE4\xB8\xAD";  // three bytes: byte 65,536 falls inside one
    // The first content has 23,333 * 3 + 1 = 70,000 bytes. Of these, 21,845 whole characters take
    // 65,535, and the one byte left before the limit becomes a single U+FFFD. A file of exactly
    // 65,536 bytes still fits and is not marked as truncated.
    const struct Case {
        std::string content;
        std::string text;
        bool truncated;
    } cases[] = {
        {repeat(han, 23333) + "a", repeat(han, 21845) + "\xEF\xBF\xBD", true},
        {std::string(65536, 'x'), std::string(65536, 'x'), false},
        {"", "", false},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case keeps cached text of one case from answering for the next.
        const auto preview = text_preview(dir.write("t" + std::to_string(n++) + ".txt", c.content));
        ASSERT_TRUE(preview.ok()) << preview.error().message;
        EXPECT_EQ(preview->text, c.text);
        EXPECT_EQ(preview->truncated, c.truncated);
    }
}

TEST(TextPreview, AnUnchangedFileIsServedFromTheCacheAndANewTimeRebuildsIt) {
    TempDir dir;
    const std::string path = dir.write("notes.txt", "first");
    set_mtime(path, 1'700'000'000, 5);
    EXPECT_EQ(text_preview(path)->text, "first");
    // Both texts are five bytes long, so the size does not give the change away either.
    dir.write("notes.txt", "other");
    set_mtime(path, 1'700'000'000, 5);
    EXPECT_EQ(text_preview(path)->text, "first");  // same time to the nanosecond: not read again
    EXPECT_EQ(text_preview(dir.path() + "//notes.txt")->text, "first");  // the same components
    set_mtime(path, 1'700'000'000, 6);
    EXPECT_EQ(text_preview(path)->text, "other");
}

TEST(TextPreview, SpecialFilesAreEmptyAndMissingOnesFail) {
    TempDir dir;
    const std::string fifo = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Reading /dev/zero would fill the text with NUL bytes, so an empty text shows that nothing
    // was taken from it.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        const auto preview = text_preview(path);
        ASSERT_TRUE(preview.ok()) << path;
        EXPECT_EQ(preview->text, "");
        EXPECT_FALSE(preview->truncated);
    }
    const auto missing = text_preview(dir / "missing.txt");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, "cannot read: No such file or directory");
}

}  // namespace
}  // namespace tovimar
