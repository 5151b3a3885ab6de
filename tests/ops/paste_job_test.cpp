// The paste worker never loses data: a replacement is whole before the old item goes, a failed
// or cancelled item leaves the source whole and nothing half-made behind, and an item is never
// put into itself.

#include "ops/paste_job.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "ops/shell_copy_move.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

// Sorted because directory_iterator gives no fixed order. Hidden names are included, so a temp
// copy left behind would make the comparisons below fail.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A socket cannot be copied: a folder holding one fails part-way through its copy.
void put_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps its last byte as the terminator; a longer path would be cut and
    // bound elsewhere.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    ::close(fd);
}

PasteOutcome paste(const std::vector<std::string>& sources, const std::string& destination,
                   bool move, PasteConflictChoice choice, const CopyControl& control = {}) {
    // Planning and running must get the same move flag; the conflict choice is settled in the
    // plan.
    return run_paste_pairs(plan_paste_pairs(sources, destination, move, choice), move, control);
}

struct PasteJob : ::testing::Test {
    TempDir dir;
};

TEST_F(PasteJob, ReplaceWhoseNewCopyFailsKeepsTheOldTarget) {
    // A file whose copy fails (a socket stands in its place) and a folder whose copy fails midway.
    dir.write("src/tree/a.txt", "new a");
    // The folder also holds a plain file, so part of the new copy may exist by the time it fails.
    put_socket(dir / "src/tree/zz.sock");
    dir.write("dst/tree/old.txt", "old");
    put_socket(dir / "src/item");
    dir.write("dst/item", "old item");
    const PasteOutcome outcome =
        paste({dir / "src/tree", dir / "src/item"}, dir / "dst", false, PasteConflictChoice::Replace);
    EXPECT_EQ(outcome.done, 0u);
    EXPECT_NE(outcome.error.find(dir / "src/tree: "), std::string::npos) << outcome.error;
    EXPECT_EQ(read_text(dir / "dst/tree/old.txt"), "old");
    EXPECT_EQ(read_text(dir / "dst/item"), "old item");
    // No third name: the unfinished new copies are gone too.
    EXPECT_EQ(names_in(dir / "dst"), (std::vector<std::string>{"item", "tree"}));
    EXPECT_EQ(read_text(dir / "src/tree/a.txt"), "new a");
}

TEST_F(PasteJob, ReplaceSwapsInTheWholeNewItem) {
    dir.write("src/tree/new.txt", "new");
    dir.write("dst/tree/old.txt", "old");
    dir.write("src/f.txt", "new f");
    dir.write("dst/f.txt", "old f");
    const PasteOutcome outcome =
        paste({dir / "src/tree", dir / "src/f.txt"}, dir / "dst", true, PasteConflictChoice::Replace);
    EXPECT_EQ(outcome.done, 2u) << outcome.error;
    // Replace does not merge: old.txt is gone with the old folder.
    EXPECT_EQ(names_in(dir / "dst/tree"), std::vector<std::string>{"new.txt"});
    EXPECT_EQ(read_text(dir / "dst/f.txt"), "new f");
    EXPECT_EQ(names_in(dir / "dst"), (std::vector<std::string>{"f.txt", "tree"}));
    EXPECT_EQ(names_in(dir / "src"), std::vector<std::string>{});
}

TEST_F(PasteJob, IntoItsOwnFolderCopiesBesideAndNeverMovesOrReplaces) {
    dir.write("p/notes.txt", "n");
    for (const auto choice : {PasteConflictChoice::Replace, PasteConflictChoice::KeepBoth}) {
        // Source and target are the same item, so a move has nothing to do and counts as skipped
        // under either choice.
        const PasteOutcome moved = paste({dir / "p/notes.txt"}, dir / "p", true, choice);
        EXPECT_EQ(moved.done, 0u);
        EXPECT_EQ(moved.skipped, 1u);
    }
    // A copy becomes a new item beside the first even with Replace, since replacing would remove
    // the source. The suffix goes before the extension.
    const PasteOutcome copied =
        paste({dir / "p/notes.txt"}, dir / "p", false, PasteConflictChoice::Replace);
    EXPECT_EQ(copied.done, 1u) << copied.error;
    EXPECT_EQ(names_in(dir / "p"), (std::vector<std::string>{"notes - Copy.txt", "notes.txt"}));
    EXPECT_EQ(read_text(dir / "p/notes.txt"), "n");
}

TEST_F(PasteJob, AFolderNeverGoesIntoItselfNorReplacesWhatHoldsIt) {
    dir.write("p/x/x/inner.txt", "i");
    // The target is p/x, the folder that holds the source p/x/x. Replacing it would delete the
    // source along with it, so the paste fails and leaves both as they were.
    const PasteOutcome up = paste({dir / "p/x/x"}, dir / "p", false, PasteConflictChoice::Replace);
    EXPECT_EQ(up.done, 0u);
    EXPECT_NE(up.error.find("cannot replace a folder that holds the pasted item"), std::string::npos)
        << up.error;
    EXPECT_EQ(read_text(dir / "p/x/x/inner.txt"), "i");
    // Here the destination lies inside the source, so a copy would keep meeting its own output.
    const PasteOutcome down = paste({dir / "p/x"}, dir / "p/x/x", false, PasteConflictChoice::KeepBoth);
    EXPECT_NE(down.error.find("cannot paste a folder into itself"), std::string::npos) << down.error;
    EXPECT_EQ(names_in(dir / "p/x/x"), std::vector<std::string>{"inner.txt"});
}

TEST_F(PasteJob, CancelDuringABigFileLeavesTheSourceAndNoTargetNorTemp) {
    const std::string big = dir / "src/big.bin";
    fs::create_directories(dir / "src");
    fs::create_directories(dir / "dst");
    {
        std::FILE* out = std::fopen(big.c_str(), "wb");
        // The copy has to be still running when the first byte report comes, hence 256 blocks of 1
        // MiB.
        std::vector<char> block(1 << 20, 'b');
        for (int i = 0; i < 256; ++i) std::fwrite(block.data(), 1, block.size(), out);
        std::fclose(out);
    }
    for (const bool move : {false, true}) {
        std::atomic<bool> cancel{false};
        CopyControl control;
        control.cancel = &cancel;
        // The first report already raises the flag, so the copy stops part-way. control holds a
        // pointer to cancel, which must outlive the paste.
        control.on_bytes = [&](uint64_t) { cancel = true; };
        // Another file system makes the move a copy too (when /dev/shm is one).
        TempDir other(fs::exists("/dev/shm") ? "/dev/shm" : dir.path());
        const PasteOutcome outcome =
            paste({big}, other.path(), move, PasteConflictChoice::KeepBoth, control);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_EQ(fs::file_size(big), 256u << 20);
        EXPECT_EQ(names_in(other.path()), std::vector<std::string>{});
    }
}

TEST_F(PasteJob, OutOfSpaceFailsTheItemAndLeavesNothingPartial) {
    const std::string small = dir / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    // 1 MiB cannot fit into 256 KiB, while tiny.txt can, so the second item shows that the paste
    // goes on after a failure.
    dir.write("src/big.bin", std::string(1 << 20, 'x'));
    dir.write("src/tiny.txt", "t");
    // The copy round runs first because the move takes tiny.txt out of src.
    for (const bool move : {false, true}) {
        const PasteOutcome outcome = paste({dir / "src/big.bin", dir / "src/tiny.txt"}, small, move,
                                           PasteConflictChoice::KeepBoth);
        EXPECT_EQ(outcome.done, 1u);
        EXPECT_NE(outcome.error.find(dir / "src/big.bin: "), std::string::npos) << outcome.error;
        EXPECT_EQ(names_in(small), std::vector<std::string>{"tiny.txt"});
        EXPECT_EQ(fs::file_size(dir / "src/big.bin"), 1u << 20);
        if (move) {
            EXPECT_FALSE(fs::exists(dir / "src/tiny.txt"));
        }
        // Frees the name for the next round; with KeepBoth a second tiny.txt would get another
        // name.
        fs::remove(small + "/tiny.txt");
    }
    ::umount(small.c_str());
}

TEST_F(PasteJob, AFailureThatSaysCancelledDoesNotStopThePaste) {
    fs::create_directories(dir / "src");
    // An item's error names its path, so the word cancelled stands in the error text although the
    // cancel flag was never raised.
    put_socket(dir / "src/cancelled-orders.pdf");
    dir.write("src/z.txt", "z");
    fs::create_directories(dir / "dst");
    const PasteOutcome outcome = paste({dir / "src/cancelled-orders.pdf", dir / "src/z.txt"},
                                       dir / "dst", false, PasteConflictChoice::KeepBoth);
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_EQ(outcome.done, 1u);
    EXPECT_EQ(read_text(dir / "dst/z.txt"), "z");
}

TEST_F(PasteJob, TheProbeNamesTheFolderThatCannotBeWritten) {
    // proc takes no new files, even from root. The source does not exist either, yet the error is
    // about the destination.
    const CopyResult result =
        shell_file_operation({{dir / "nothing"}, "/proc/self", false, std::nullopt});
    ASSERT_TRUE(result.failed());
    EXPECT_EQ(result.error().message,
              "Destination folder is not writable (admin rights may be required): /proc/self. "
              "Copy/move into a user directory instead.");
    EXPECT_EQ(shell_file_operation({}).error().message, "no path");
}

TEST_F(PasteJob, TheSizeWalkIsCappedAndFollowsNoLinks) {
    for (int i = 0; i < 50; ++i) dir.write("tree/f" + std::to_string(i), "12345");
    fs::create_directory_symlink("/usr", dir / "tree/link");
    const PasteSize all = sum_folder_size_capped({dir / "tree"});
    // The tree folder, 50 files and the link itself: 1 + 50 + 1 = 52. The 50 files of 5 bytes give
    // the 250, and nothing under /usr is counted.
    EXPECT_EQ(all.entries, 52u);
    EXPECT_EQ(all.bytes, 250u);
    // The walk may pass its cap of 10 by up to two entries.
    EXPECT_LE(sum_folder_size_capped({dir / "tree"}, 10).entries, 12u);
    // 52 entries are enough by count alone, 40 are not; one byte over 4 MiB is enough by size with
    // a single entry.
    EXPECT_TRUE(paste_needs_task(all));
    EXPECT_FALSE(paste_needs_task({40 * 1024, 40}));
    EXPECT_TRUE(paste_needs_task({4 * 1024 * 1024 + 1, 1}));
}

}  // namespace
}  // namespace tovimar
