/*
 * Exercises copying and moving on real file systems: content, modes, times, links, fifos and holes
 * must survive, and a copy that is cancelled or fails midway must leave no target. Helpers build a
 * tree of known bytes and compare two trees; the parameterized tests run with the target on the
 * same file system and then on another. Progress callbacks do more than count, since they let a
 * test cancel the copy or alter the source at a known point. Tests that need mount rights, btrfs
 * tools or a second file system skip when these are lacking.
 */
#include "platform/copy_engine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <utility>

#include "support/hang_guard.h"
#include "support/other_fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

struct stat lstat_of(const std::string& path) {
    // Zeroed first, so that a failed lstat marks the test as failed and still hands the caller
    // defined values to compare.
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

void set_mtime(const std::string& path, time_t seconds, long nanos) {
    const struct timespec times[2] = {{seconds, nanos}, {seconds, nanos}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::string pattern_bytes(size_t size) {
    std::string data(size, '\0');
    // 131 is odd, so i * 131 runs through all 256 byte values before it repeats, and i / 4096
    // shifts the pattern by one for each block. Byte 0 is 0 and byte 4096 is 1, so swapping two
    // neighbouring blocks shows up in a comparison.
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + i / 4096) & 0xff);
    return data;
}

// A file with data at 0, a hole, data at 8 MiB and a hole up to 16 MiB.
void write_sparse(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    const std::string head = pattern_bytes(4096);
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), 4096);
    // Writing at an offset past the end leaves the range from 4 KiB to 8 MiB unallocated instead
    // of filling it with zeros.
    ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 8 << 20), 4096);
    // Grows the file without writing, which gives the trailing hole: 16 MiB in size, 8192 bytes of
    // data.
    ASSERT_EQ(::ftruncate(fd, 16 << 20), 0);
    ::close(fd);
}

struct FileCase {
    const char* name;
    size_t size;
    mode_t mode;
};

constexpr FileCase kFiles[] = {
    {"empty", 0, 0600},
    {"small.txt", 17, 0640},
    {"script.sh", 5000, 0755},
    {"three-mib.bin", 3u << 20, 0444},
};

// A tree holding every kind the engine copies; returns the bytes of its files.
uint64_t make_tree(const TempDir& dir, const std::string& root) {
    uint64_t bytes = 0;
    for (const FileCase& f : kFiles) {
        const std::string path = dir.write(root + "/sub/" + f.name, pattern_bytes(f.size));
        ::chmod(path.c_str(), f.mode);
        // Set after the content is written, because a later write would move the time to now. The
        // nanoseconds expose a copy that keeps whole seconds only.
        set_mtime(path, 1500000000, 123456789);
        bytes += f.size;
    }
    write_sparse(dir / (root + "/sub/sparse.img"));
    set_mtime(dir / (root + "/sub/sparse.img"), 1400000000, 5);
    // The two written pieces count, not the 16 MiB size, because holes are not reported as copied
    // bytes. The sum is 0 + 17 + 5000 + 3145728 + 8192 = 3158937.
    bytes += 2 * 4096;
    fs::create_symlink("sub/small.txt", dir / (root + "/link"));
    ::mkfifo((dir / (root + "/pipe")).c_str(), 0620);
    ::chmod((dir / (root + "/sub")).c_str(), 0750);
    // The folder's time comes after its entries, since creating a file in a folder updates that
    // folder's time.
    set_mtime(dir / (root + "/sub"), 1300000000, 42);
    return bytes;
}

void expect_same_tree(const std::string& a, const std::string& b) {
    // Driven by the entries of `a`; one that is missing from `b` is reported by lstat_of. The
    // iterator does not descend through links to folders.
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        const std::string rel = entry.path().lexically_relative(a);
        const std::string other = b + "/" + rel;
        const struct stat sa = lstat_of(entry.path());
        const struct stat sb = lstat_of(other);
        EXPECT_EQ(sa.st_mode, sb.st_mode) << rel;
        if (!S_ISLNK(sa.st_mode)) {
            EXPECT_EQ(sa.st_mtim.tv_sec, sb.st_mtim.tv_sec) << rel;
            EXPECT_EQ(sa.st_mtim.tv_nsec, sb.st_mtim.tv_nsec) << rel;
        }
        if (S_ISREG(sa.st_mode)) {
            EXPECT_EQ(sa.st_size, sb.st_size) << rel;
            // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of content.
            EXPECT_TRUE(read_text(entry.path()) == read_text(other)) << rel;
        }
        if (S_ISLNK(sa.st_mode)) {
            EXPECT_EQ(fs::read_symlink(entry.path()), fs::read_symlink(other));
        }
    }
}

// The parameter is true when the target lies on another file system than the source.
class CopyEngineTargets : public ::testing::TestWithParam<bool> {};

TEST_P(CopyEngineTargets, KeepsContentModeTimesLinksFifosAndHoles) {
    // Opening a fifo for reading blocks until a writer appears, so an engine that read the pipe
    // like a file would hang here.
    testing::HangGuard guard;
    TempDir dir;
    std::string why;
    // Null for the same-device run; on the other run null means no second file system was found,
    // and `why` holds the reason for the skip.
    const auto other = GetParam() ? testing::temp_dir_on_other_fs(dir.path(), why) : nullptr;
    if (GetParam() && !other) GTEST_SKIP() << why;
    const std::string target = (other ? *other : dir) / "copy";
    const uint64_t bytes = make_tree(dir, "src");

    uint64_t reported = 0;
    CopyControl control;
    control.on_bytes = [&](uint64_t n) { reported += n; };
    const CopyResult copied = copy_path_no_replace(dir / "src", target, control);
    ASSERT_TRUE(copied.ok()) << copied.error().message;
    expect_same_tree(dir / "src", target);
    EXPECT_EQ(reported, bytes);
    EXPECT_TRUE(S_ISFIFO(lstat_of(target + "/pipe").st_mode));
    // st_blocks counts units of 512 bytes, so the copy may take 32 KiB more than the source. With
    // its holes filled, the 16 MiB file would need about 32768 units.
    EXPECT_LE(lstat_of(target + "/sub/sparse.img").st_blocks,
              lstat_of(dir / "src/sub/sparse.img").st_blocks + 64)
        << "holes stay holes";
}

TEST_P(CopyEngineTargets, CancelMidFileLeavesNoTarget) {
    TempDir dir;
    std::string why;
    const auto other = GetParam() ? testing::temp_dir_on_other_fs(dir.path(), why) : nullptr;
    if (GetParam() && !other) GTEST_SKIP() << why;
    const std::string target = (other ? *other : dir) / "copy";
    dir.write("src/big.bin", pattern_bytes(20u << 20));

    std::atomic<bool> cancel{false};
    uint64_t chunks = 0;
    CopyControl control;
    control.cancel = &cancel;
    control.on_bytes = [&](uint64_t) {
        ++chunks;
        // Set from inside the first report, so the engine has to notice the flag while data is
        // still left to copy.
        cancel = true;
    };
    const CopyResult copied = copy_path_no_replace(dir / "src", target, control);
    // A clone finishes the whole file in a single report, which leaves nothing to cancel.
    if (chunks == 1 && copied.ok()) GTEST_SKIP() << "the file system cloned the file at once";
    EXPECT_TRUE(copied.cancelled());
    // Cancelled and failed are separate outcomes, so a caller that tests failed() alone does not
    // see a cancel.
    EXPECT_FALSE(copied.failed());
    // symlink_status does not follow links, so even a dangling link left at the target would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    EXPECT_EQ(fs::file_size(dir / "src/big.bin"), 20u << 20);
}

TEST_P(CopyEngineTargets, AFileWrittenDuringItsCopyIsCopiedAgainOnceThenFails) {
    TempDir dir;
    std::string why;
    const auto other = GetParam() ? testing::temp_dir_on_other_fs(dir.path(), why) : nullptr;
    if (GetParam() && !other) GTEST_SKIP() << why;
    for (const int changes : {1, 2}) {
        SCOPED_TRACE(changes);
        const uint64_t first_size = 3u << 20;
        const std::string source = dir.write("grows.log", pattern_bytes(first_size));
        const std::string target = (other ? *other : dir) / ("copy" + std::to_string(changes));
        uint64_t copied_bytes = 0;
        CopyControl control;
        control.on_bytes = [&](uint64_t bytes) {
            // The first chunk of the first pass, and of the second when it changes twice.
            const uint64_t before = std::exchange(copied_bytes, copied_bytes + bytes);
            // `before` is the total ahead of this report, so 0 marks the first chunk. The second
            // condition relies on the first pass reporting the 3145728 bytes the file had at its
            // start, without the 8 appended ones; the next report then belongs to the second pass.
            if (before == 0 || (changes == 2 && before == first_size)) {
                std::ofstream(source, std::ios::app) << "appended";
            }
        };
        const CopyResult copied = copy_path_no_replace(source, target, control);
        // After a single change the second pass runs undisturbed, and the target includes the
        // appended text.
        if (changes == 1) {
            ASSERT_TRUE(copied.ok()) << copied.error().message;
            EXPECT_EQ(read_text(target), read_text(source));
        } else {
            ASSERT_TRUE(copied.failed());
            EXPECT_EQ(copied.error().message, source + " changed while it was copied");
            EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        }
        fs::remove(source);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, CopyEngineTargets, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "other_fs" : "same_fs"; });

TEST(CopyEngine, RefusesTakenTargetsAndFoldersIntoThemselves) {
    TempDir dir;
    dir.write("src/a.txt", "A");
    dir.write("taken/keep.txt", "keep");
    // An existing folder is not merged into: its own file stays and nothing from the source
    // appears beside it.
    const CopyResult onto = copy_path_no_replace(dir / "src", dir / "taken");
    ASSERT_TRUE(onto.failed());
    EXPECT_EQ(onto.error().code, EEXIST);
    EXPECT_EQ(read_text(dir / "taken/keep.txt"), "keep");
    EXPECT_FALSE(fs::exists(dir / "taken/a.txt"));

    for (const char* inside : {"src/copy", "src/deeper/copy"}) {
        // The parent has to exist, or the copy could fail for a missing folder instead of for the
        // nesting.
        if (std::string(inside) == "src/deeper/copy") fs::create_directories(dir / "src/deeper");
        const CopyResult into = copy_path_no_replace(dir / "src", dir / inside);
        ASSERT_TRUE(into.failed()) << inside;
        EXPECT_EQ(into.error().code, EINVAL);
        EXPECT_FALSE(fs::exists(dir / inside));
    }
}

TEST(CopyEngine, SocketFailsTheCopyAndLeavesNothing) {
    TempDir dir;
    dir.write("src/a.txt", "A");
    ASSERT_TRUE(testing::make_socket_file(dir / "src/zz.sock"));
    // a.txt may already be copied when the socket is met, so the failure has to take the partial
    // tree away again.
    const CopyResult copied = copy_path_no_replace(dir / "src", dir / "copy");
    ASSERT_TRUE(copied.failed());
    EXPECT_NE(copied.error().message.find("socket"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "copy"));
    EXPECT_EQ(read_text(dir / "src/a.txt"), "A");
}

TEST(CopyEngine, NeverEntersAnotherMountedFileSystem) {
    TempDir dir;
    dir.write("src/a.txt", "A");
    fs::create_directories(dir / "src/mnt");
    if (::mount("tmpfs", (dir / "src/mnt").c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    }
    // Written after the mount, so it lands in the tmpfs and not in the folder beneath it.
    dir.write("src/mnt/other.txt", "other");
    const CopyResult copied = copy_path_no_replace(dir / "src", dir / "copy");
    ::umount((dir / "src/mnt").c_str());
    // The tmpfs is unmounted before this point, because a failing assertion returns at once and
    // would leave it mounted inside the temp folder.
    ASSERT_TRUE(copied.failed());
    EXPECT_EQ(copied.error().code, EBUSY);
    EXPECT_FALSE(fs::exists(dir / "copy"));
}

TEST(CopyEngine, MoveAcrossFileSystemsTakesLoopsLinksAndFifos) {
    testing::HangGuard guard;
    TempDir dir;
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    if (!other) GTEST_SKIP() << why;
    dir.write("src/a/b.txt", "B");
    // `loop` leads back to src and the next link to /, so following either would recurse without
    // end or pull in the whole system. Both must arrive as links with their text unchanged.
    fs::create_directory_symlink("..", dir / "src/a/loop");
    fs::create_directory_symlink("/", dir / "src/root");
    ASSERT_EQ(::mkfifo((dir / "src/pipe").c_str(), 0600), 0);

    // A rename cannot cross file systems, so this move has to copy the tree and then remove the
    // source.
    const CopyResult moved = move_path_no_replace(dir / "src", *other / "moved");
    ASSERT_TRUE(moved.ok()) << moved.error().message;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "src")));
    EXPECT_EQ(read_text(*other / "moved/a/b.txt"), "B");
    EXPECT_EQ(fs::read_symlink(*other / "moved/a/loop"), "..");
    EXPECT_EQ(fs::read_symlink(*other / "moved/root"), "/");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(*other / "moved/pipe")));
}

TEST(CopyEngine, ReflinksOnBtrfs) {
    if (::access("/usr/sbin/mkfs.btrfs", X_OK) != 0 && ::access("/sbin/mkfs.btrfs", X_OK) != 0) {
        GTEST_SKIP() << "btrfs-progs is not installed: reflinks are not tried";
    }
    TempDir dir;
    const std::string image = dir / "btrfs.img";
    const std::string mount_point = dir / "mnt";
    fs::create_directories(mount_point);
    {
        std::ofstream(image).close();
        // Grown without writing, so the 128 MiB image takes up disk space only as it is used.
        fs::resize_file(image, 128u << 20);
    }
    const std::string make = "mkfs.btrfs -q '" + image + "' >/dev/null 2>&1";
    const std::string mount = "mount -o loop '" + image + "' '" + mount_point + "' 2>/dev/null";
    // The mount is tried only if mkfs succeeded, and either failure skips the test.
    if (std::system(make.c_str()) != 0 || std::system(mount.c_str()) != 0) {
        GTEST_SKIP() << "cannot make or mount a btrfs loop image here";
    }
    const std::string source = mount_point + "/big.bin";
    { std::ofstream(source, std::ios::binary) << pattern_bytes(8u << 20); }
    // The source stream is closed by the end of its own block, so all 8 MiB have left its buffer
    // before the copy starts.
    uint64_t calls = 0;
    CopyControl control;
    control.on_bytes = [&](uint64_t) { ++calls; };
    const CopyResult copied = copy_path_no_replace(source, mount_point + "/clone.bin", control);
    // EXPECT instead of ASSERT from here on, so a failed check still reaches the unmount at the
    // end.
    EXPECT_TRUE(copied.ok());
    EXPECT_EQ(calls, 1u) << "one clone, not a chunked copy";
    EXPECT_TRUE(read_text(source) == read_text(mount_point + "/clone.bin"));
    std::system(("umount '" + mount_point + "'").c_str());
}

TEST(CopyDirRecursive, CopiesNestedTreesAndReplacesFiles) {
    TempDir dir;
    dir.write("src/a.txt", "A");
    dir.write("src/deep/er/b.txt", "B");
    dir.write("dst/a.txt", "old A");
    // Unlike copy_path_no_replace, this call accepts an existing target folder, merges into it and
    // overwrites files of the same name.
    ASSERT_TRUE(copy_dir_recursive(dir / "src", dir / "dst"));
    EXPECT_EQ(read_text(dir / "dst/a.txt"), "A");
    EXPECT_EQ(read_text(dir / "dst/deep/er/b.txt"), "B");
}

TEST(CopyDirRecursive, MissingSourceMakesTheTargetThenFails) {
    TempDir dir;
    EXPECT_FALSE(copy_dir_recursive(dir / "nope", dir / "made/here"));
    // Both levels of the target exist although the call failed, so a target folder is no proof of
    // a finished copy.
    EXPECT_TRUE(fs::is_directory(dir / "made/here"));
}

TEST(CopyEntryReplacing, KeepsModeAndRefusesDevices) {
    TempDir dir;
    const std::string source = dir.write("run.sh", "#!/bin/sh\n");
    ::chmod(source.c_str(), 0751);
    ASSERT_TRUE(copy_entry_replacing(source, dir / "copy.sh"));
    // The mask drops the file type bits and keeps the permission and special bits.
    EXPECT_EQ(lstat_of(dir / "copy.sh").st_mode & 07777, 0751u);
    EXPECT_FALSE(copy_entry_replacing("/dev/null", dir / "null"));
    EXPECT_FALSE(fs::exists(dir / "null"));
}

}  // namespace
}  // namespace tovimar
