/*
 * The tests cover the size texts of the preview, the limit for decoding images inline, and reading
 * the first bytes of a file. Most cases come in tables that pair an input with the exact text or
 * numbers expected, with values chosen on both sides of a limit. Files are real ones in a
 * temporary folder, including a FIFO and sparse files, and a device is read as well. The last test
 * forks, because a permission failure cannot be provoked while running as root.
 */
#include "preview/file_prefix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "preview/preview_limits.h"
#include "preview/preview_size_text.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// Growing an empty file writes no data, so files at and above the 32 MiB limit cost next to
// nothing.
std::string sparse_file(const TempDir& dir, const std::string& name, uint64_t size) {
    const std::string path = dir / name;
    // The inner write comes first as an argument of the call, since resize_file needs a file that
    // exists.
    std::filesystem::resize_file(dir.write(name, ""), size);
    return path;
}

TEST(PreviewSizeText, BytesKilobytesAndMegabytesWithOneDecimal) {
    const std::pair<uint64_t, std::string> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {33554432, "32.0 MB"},
    };
    // The unit is chosen from the byte count before rounding: 1048575 is still below a megabyte,
    // so its 1023.999 KB is printed as 1024.0 KB.
    for (const auto& [bytes, text] : cases) EXPECT_EQ(format_preview_size(bytes), text) << bytes;
}

TEST(PreviewSizeText, ImagesAboveThirtyTwoMebibytesAreNotDecodedInline) {
    TempDir dir;
    // The limit itself is still decoded; a single byte more is refused.
    const auto at_limit = sparse_file(dir, "at.png", kImageInlineLimit);
    const auto above = sparse_file(dir, "above.png", kImageInlineLimit + 1);
    EXPECT_FALSE(is_image_too_large(at_limit));
    EXPECT_TRUE(is_image_too_large(above));
    EXPECT_FALSE(is_image_too_large(dir / "missing.png"));
    // The extra byte disappears in the rounding, which is why both sides of the comparison read
    // 32.0 MB.
    EXPECT_EQ(image_too_large_message(above),
              "image too large (32.0 MB > 32.0 MB); inline decoding skipped. Use Open to view.");
    // A file whose size cannot be read counts as 0 bytes, in this text and in the check above.
    EXPECT_EQ(image_too_large_message(dir / "missing.png"),
              "image too large (0 B > 32.0 MB); inline decoding skipped. Use Open to view.");
}

TEST(FilePrefix, ReadsAtMostTheLimitAndTellsWhetherMoreFollows) {
    TempDir dir;
    const std::string exact = dir.write("exact.bin", std::string(kSummaryPrefixBytes, 'x'));
    const std::string longer = dir.write("longer.bin", std::string(kSummaryPrefixBytes, 'y') + "z");
    const struct Case {
        std::string path;
        size_t limit;
        size_t bytes;
        uint64_t size;
        bool truncated;
    } cases[] = {
        {exact, kSummaryPrefixBytes, kSummaryPrefixBytes, kSummaryPrefixBytes, false},
        {longer, kSummaryPrefixBytes, kSummaryPrefixBytes, kSummaryPrefixBytes + 1, true},
        {longer, 10, 10, kSummaryPrefixBytes + 1, true},
    };
    // The third case asks for 10 bytes of the longer file and must still report its full size, so
    // file_size does not depend on the limit.
    for (const auto& c : cases) {
        const auto prefix = read_file_prefix(c.path, c.limit);
        ASSERT_TRUE(prefix.ok()) << prefix.error().message;
        EXPECT_EQ(prefix->bytes.size(), c.bytes);
        EXPECT_EQ(prefix->file_size, c.size);
        EXPECT_EQ(prefix->truncated, c.truncated);
    }
}

TEST(FilePrefix, EmptyMissingAndSpecialFilesFailWithTheirTexts) {
    TempDir dir;
    const std::string fifo = dir / "notes.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // never opened by a writer: a read would block
    // Special files report no content instead of being read, as /dev/zero would never end. The
    // last path uses a regular file as if it were a folder, which gives the "Not a directory"
    // error.
    const std::pair<std::string, std::string> cases[] = {
        {dir.write("empty.txt", ""), "empty file"},
        {fifo, "empty file"},
        {"/dev/zero", "empty file"},
        {dir / "missing.txt", "cannot read: No such file or directory"},
        {dir.write("plain", "x") + "/below", "cannot read: Not a directory"},
    };
    for (const auto& [path, text] : cases) {
        // A limit of 0 must fail with the same text as a large one, and not succeed with an empty
        // prefix.
        for (const size_t limit : {size_t{0}, size_t{16}, kSummaryPrefixBytes}) {
            const auto prefix = read_file_prefix(path, limit);
            ASSERT_FALSE(prefix.ok()) << path;
            EXPECT_EQ(prefix.error().message, text) << path;
        }
    }
}

TEST(FilePrefix, AFileThatCannotBeOpenedSaysSo) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    // The folder is open to other users, so in the child the file's own mode, set to 0 next, is
    // the one thing in the way.
    const std::string locked = dir.write("locked.txt", "secret");
    ::chmod(locked.c_str(), 0);
    // Root may read a file whatever its mode. Only a child gives up its rights, because the parent
    // could not get them back for the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first, as a process that is no longer root may not change it. Exit
        // code 10 means the rights could not be dropped, 11 a wrong result. _exit skips
        // destructors, so the child does not run the parent's cleanup.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        const auto prefix = read_file_prefix(locked, 16);
        ::_exit(!prefix.ok() && prefix.error().message == "cannot open: Permission denied" ? 0
                                                                                           : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only after a normal exit, so a child killed by a signal is caught
    // here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace tovimar
