/*
 * Checks the app's own trash on real files: moving an item in, recording where it came from,
 * putting it back, and clearing what an interrupted move leaves. An item lives in its own folder,
 * named after the process id and a number, next to a record of its original path;
 * `move_no_overwrite` takes it out again and the folder goes with it. Harder cases use a second
 * file system, where a move has to copy, and child processes that are killed or run with fewer
 * rights. Tests that need another file system or a mount skip themselves where there is none.
 */
#include "ops/app_trash.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>

#include "data/clock.h"
#include "ops/path_record.h"
#include "ops/data_folder_fixture.h"
#include "support/ended_process.h"
#include "support/hang_guard.h"
#include "support/other_fs.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::TempDir;

class AppTrash : public testing::DataFolderTest {};

// The kinds differ in how the test builds them on disk. The invalid UTF-8 name is an ordinary file
// whose name alone is special.
enum class Item { File, Folder, Link, DanglingLink, InvalidUtf8Name };

// `what` becomes part of the gtest name, so it has to be unique and hold only letters, digits or
// underscores.
struct TrashCase {
    const char* what;
    Item item;
    const char* name;
};

class AppTrashKinds : public testing::DataFolderTest,
                      public ::testing::WithParamInterface<TrashCase> {};

TEST_P(AppTrashKinds, MovesTheItemBesideItsOriginalPath) {
    const TrashCase c = GetParam();
    const std::string path = dir / (std::string("work/") + c.name);
    // Lies outside the moved folder, so that a move which followed the link instead of taking the
    // link itself would show as a change here.
    dir.write("elsewhere/target.txt", "target");
    switch (c.item) {
        case Item::File:
        case Item::InvalidUtf8Name:
            dir.write(std::string("work/") + c.name, "report");
            break;
        case Item::Folder:
            dir.write(std::string("work/") + c.name + "/inner.txt", "inner");
            break;
        case Item::Link:
            fs::create_directories(dir / "work");
            fs::create_symlink(dir / "elsewhere/target.txt", path);
            break;
        case Item::DanglingLink:
            fs::create_directories(dir / "work");
            // The target is never created, so any check that follows the link would take the item
            // for missing.
            fs::create_symlink(dir / "gone", path);
            break;
    }

    const auto trashed = move_to_app_trash(path);
    ASSERT_TRUE(trashed) << trashed.error().message;
    const std::string folder = fs::path(*trashed).parent_path();
    EXPECT_EQ(fs::path(folder).parent_path(), data_trash_dir());
    // The folder is the process id, a dash and a number. The id in front is how a later start can
    // tell whose leftovers it is looking at.
    EXPECT_TRUE(std::regex_match(fs::path(folder).filename().string(),
                                 std::regex(std::to_string(::getpid()) + "-[0-9]+")));
    EXPECT_EQ(fs::path(*trashed).filename(), c.name);
    const auto record = read_app_trash_record(folder);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, path) << "exact bytes";
    // Uses `symlink_status` because plain `exists` follows links: a dangling link left behind
    // would look as if it had gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    EXPECT_EQ(read_text(dir / "elsewhere/target.txt"), "target");
    if (c.item == Item::Link || c.item == Item::DanglingLink) {
        EXPECT_TRUE(fs::is_symlink(*trashed));
    }
    if (c.item == Item::Folder) {
        EXPECT_EQ(read_text(*trashed + "/inner.txt"), "inner");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AppTrashKinds,
                         ::testing::Values(TrashCase{"file", Item::File, "report.docx"},
                                           TrashCase{"folder", Item::Folder, "photos"},
                                           TrashCase{"link", Item::Link, "shortcut"},
                                           TrashCase{"dangling", Item::DanglingLink, "dangling"},
                                           TrashCase{"bytes", Item::InvalidUtf8Name,
                                                     "bad\xff.txt"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Every name the file system allows goes in and comes back byte for byte; an ordinary name is
// its own record, readable as it stands.
TEST_F(AppTrash, OddNamesComeBackByteForByte) {
    // The last bytes of some names are not valid UTF-8, and two names are 255 bytes long, the
    // usual Linux limit for one name. Such a name leaves no room for a suffix, so a temp name
    // cannot be built by adding to it.
    const std::string names[] = {
        "line1\nline2.txt", "tab\there", "\xff\xfe", "report ", std::string(255, 'n'),
        std::string(254, 'x') + "\xe9", "caf\xe9.txt", "back\\slash",
    };
    for (const std::string& name : names) {
        // Traces the record form of the name, as the raw bytes may hold line breaks or be
        // unprintable.
        SCOPED_TRACE(path_to_record_text(name));
        const std::string path = dir.write("work/" + name, "content of " + name);
        const auto trashed = move_to_app_trash(path);
        ASSERT_TRUE(trashed) << trashed.error().message;
        const std::string folder = fs::path(*trashed).parent_path();
        EXPECT_EQ(fs::path(*trashed).filename().string(), name);
        const auto record = read_app_trash_record(folder);
        ASSERT_TRUE(record);
        EXPECT_EQ(*record, path);
        // Restores to the path read from the record rather than the one the test knows, so a byte
        // lost in the record would put the file elsewhere.
        ASSERT_TRUE(move_no_overwrite(*trashed, *record));
        EXPECT_EQ(read_text(path), "content of " + name);
    }
    const std::string plain = dir.write("work/plain report.txt", "p");
    const auto trashed = move_to_app_trash(plain);
    ASSERT_TRUE(trashed);
    EXPECT_EQ(read_text(fs::path(*trashed).parent_path() / "original_path.txt"), plain + "\n");
}

// Leftovers of a run killed half-way: a copy under its temp name, or only the record, go at the
// next start; a whole item stays, and so does anything of a process still running.
TEST_F(AppTrash, LeftoversOfKilledMovesGoAndWholeItemsStay) {
    // A process that has already ended supplies the id, so folders named after it count as
    // abandoned. The test's own id stands for a process still running.
    const pid_t ended = testing::ended_process_pid();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::string mine = std::to_string(::getpid());
    const std::string trash = data_trash_dir();
    const std::string half_copy = trash + "/" + dead + "-100";
    dir.write("bin/Data/trash/" + dead + "-100/original_path.txt", "/w/big.bin\n");
    // The `.tovimar-copy-` name marks a copy that was not finished. Beside it, folder 101 holds
    // just a record, 102 a whole item, and 103 just a record but of a live process; only 100 and
    // 101 may go.
    dir.write("bin/Data/trash/" + dead + "-100/.tovimar-copy-" + dead + "-0", "half");
    const std::string record_only = trash + "/" + dead + "-101";
    dir.write("bin/Data/trash/" + dead + "-101/original_path.txt", "/w/a\n");
    dir.write("bin/Data/trash/" + dead + "-102/original_path.txt", "/w/whole\n");
    dir.write("bin/Data/trash/" + dead + "-102/whole", "whole");
    dir.write("bin/Data/trash/" + mine + "-103/original_path.txt", "/w/running\n");

    std::vector<std::string> removed = remove_incomplete_trash_items();
    // The order of removal is not promised, so both sides are sorted before they are compared.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{half_copy, record_only}));
    std::vector<std::string> left = item_folders();
    std::sort(left.begin(), left.end());
    std::vector<std::string> stay = {dead + "-102", mine + "-103"};
    // The expected names need sorting too, since they compare as text: an id starting with 9 comes
    // after one starting with 10, whichever is larger.
    std::sort(stay.begin(), stay.end());
    EXPECT_EQ(left, stay);
    EXPECT_EQ(read_text(trash + "/" + dead + "-102/whole"), "whole");
}

// A copy across file systems is under a temp name until whole: killed half-way, it never passes
// for the item, and the next start clears it.
TEST_F(AppTrash, CrossDeviceCopyKilledHalfWayIsNoItem) {
    std::string why;
    // On one file system the move could be a single rename, with no half-way state to catch; a
    // second one forces a copy.
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    if (!other) GTEST_SKIP() << why;
    // 96 MiB, enough to keep the copy going while the parent looks for the temp name.
    const std::string big = other->write("big.bin", std::string(96u << 20, 'b'));
    fs::create_directories(data_trash_dir());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves by `_exit`, so it neither goes on with the tests nor runs the destructors
    // that would delete the parent's temporary folders.
    if (child == 0) {
        (void)move_to_app_trash(big);
        ::_exit(0);
    }
    bool seen_partial = false;
    // Looks up to 20000 times with 100 µs between, so at least 2 seconds of waiting before it
    // gives up. The loop ends at the first sight of the temp name, and the child is killed right
    // after, while the copy is most likely still running.
    for (int i = 0; i < 20000 && !seen_partial; ++i) {
        std::error_code ignored;
        for (const auto& item : fs::recursive_directory_iterator(data_trash_dir(), ignored)) {
            if (item.path().filename().string().starts_with(".tovimar-copy-")) seen_partial = true;
            EXPECT_NE(item.path().filename(), "big.bin") << "the item appeared before it was whole";
        }
        if (!seen_partial) ::usleep(100);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    if (!seen_partial) GTEST_SKIP() << "the copy finished before it could be seen";
    EXPECT_EQ(fs::file_size(big), 96u << 20) << "the source stays whole";
    // The child has been waited for, so its id no longer names a running process and its folder
    // counts as a leftover. One folder goes, and nothing else was there.
    EXPECT_EQ(remove_incomplete_trash_items().size(), 1u);
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, MissingPathFailsAndCreatesNothing) {
    const auto trashed = move_to_app_trash(dir / "nothing-here");
    ASSERT_FALSE(trashed);
    EXPECT_EQ(trashed.error().message, "path does not exist");
    // The path is checked before anything is made, so a failed move does not even leave an empty
    // trash folder.
    EXPECT_FALSE(fs::exists(data_trash_dir()));
}

TEST_F(AppTrash, ItemFolderNamesNeverRepeat) {
    const std::string trash = data_trash_dir();
    fs::create_directories(trash);
    // Every name of the next seconds is taken, so this trash meets a taken millisecond.
    const uint64_t now = unix_millis_now();
    const std::string pid = std::to_string(::getpid());
    // Takes 5000 names, one for each millisecond of the next 5 seconds. Both moves must start
    // within that time to meet a taken one.
    for (uint64_t t = now; t < now + 5000; ++t)
        fs::create_directory(trash + "/" + pid + "-" + std::to_string(t));
    const auto first = move_to_app_trash(dir.write("a.txt", "a"));
    const auto second = move_to_app_trash(dir.write("b.txt", "b"));
    ASSERT_TRUE(first && second);
    // A taken name gets a third part, a further number after the millisecond, instead of failing
    // or sharing the folder.
    const std::regex taken(pid + "-[0-9]+-[0-9]+");
    const std::string first_folder = fs::path(*first).parent_path().filename();
    const std::string second_folder = fs::path(*second).parent_path().filename();
    EXPECT_TRUE(std::regex_match(first_folder, taken)) << first_folder;
    EXPECT_NE(first_folder, second_folder);
    EXPECT_EQ(read_text(*first), "a");
    EXPECT_EQ(read_text(*second), "b");
}

TEST_F(AppTrash, ItemNames) {
    // A trailing slash is ignored, so "/work/photos/" gives "photos". Paths whose last part is
    // empty or a dot name cannot name a file inside the item folder and fall back to "item".
    const std::pair<const char*, const char*> cases[] = {
        {"/work/report.docx", "report.docx"},
        {"/work/photos/", "photos"},
        {"/", "item"},
        {"/work/..", "item"},
        {".", "item"},
        {"", "item"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(app_trash_item_name(path), name) << path;
}

TEST_F(AppTrash, RefusesTheTrashAndWhatHoldsIt) {
    fs::create_directories(data_trash_dir());
    // Leads to the same data folder by another spelling, so comparing path texts would not notice
    // that it holds the trash.
    fs::create_directory_symlink(dir / "bin", dir / "bin-link");
    // The trash itself, the folder above it, one further up, and the way through the link: moving
    // any of them would put the trash inside itself.
    for (const std::string& path :
         {data_trash_dir(), data_dir(), dir / "bin", dir / "bin-link/Data"}) {
        const auto trashed = move_to_app_trash(path);
        ASSERT_FALSE(trashed) << path;
        EXPECT_EQ(trashed.error().message, "cannot move the app trash into itself");
    }
    EXPECT_TRUE(fs::is_directory(data_trash_dir()));
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, RestoreRemovesTheItemFolder) {
    const std::string path = dir.write("work/notes.txt", "notes");
    const auto trashed = move_to_app_trash(path);
    ASSERT_TRUE(trashed);
    ASSERT_TRUE(move_no_overwrite(*trashed, path));
    EXPECT_EQ(read_text(path), "notes");
    // The record lies in the item folder as well, so taking the item out has to clear that too.
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, RestoreOntoAnOccupiedPlaceFailsAndKeepsTheItem) {
    const std::string path = dir.write("work/notes.txt", "old");
    const auto trashed = move_to_app_trash(path);
    ASSERT_TRUE(trashed);
    // Takes the original place after the move, as a user saving a new file under the old name
    // would.
    dir.write("work/notes.txt", "new occupant");
    const Status restored = move_no_overwrite(*trashed, path);
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().message, "target already exists: " + path);
    EXPECT_EQ(read_text(path), "new occupant");
    // The refused restore leaves the item where it was, so it can still be restored once the place
    // is free.
    EXPECT_EQ(read_text(*trashed), "old");
}

// Clearing the folder an item came from belongs to the trash alone; here the neighbour has to
// survive. The missing parents of the target are made on the way.
TEST_F(AppTrash, MovesOutsideTheTrashKeepTheSourceFolder) {
    dir.write("outside/folder/keep.txt", "stays");
    const std::string from = dir.write("outside/folder/moving.txt", "m");
    ASSERT_TRUE(move_no_overwrite(from, dir / "new/parents/moving.txt"));
    EXPECT_EQ(read_text(dir / "new/parents/moving.txt"), "m");
    EXPECT_EQ(read_text(dir / "outside/folder/keep.txt"), "stays");
}

TEST_F(AppTrash, TreesCrossFileSystemsBothWays) {
    // Opening a fifo for reading blocks until someone opens it for writing, so a copy that treated
    // the pipe as a file would hang here for good.
    testing::HangGuard guard;
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    if (!other) GTEST_SKIP() << why;
    const std::string tree = *other / "tree";
    other->write("tree/a/b.txt", "B");
    // Following this link would walk the tree round in circles, and following the one to "/" would
    // copy the whole machine. Both have to cross as links.
    fs::create_directory_symlink("..", tree + "/a/loop");
    fs::create_directory_symlink("/", tree + "/root");
    ASSERT_EQ(::mkfifo((tree + "/pipe").c_str(), 0600), 0);

    const auto trashed = move_to_app_trash(tree);
    ASSERT_TRUE(trashed) << trashed.error().message;
    EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
    EXPECT_EQ(read_text(*trashed + "/a/b.txt"), "B");
    EXPECT_EQ(fs::read_symlink(*trashed + "/root"), "/");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(*trashed + "/pipe")));

    // The way back crosses the same border, so it also goes by a copy, and the links and the pipe
    // must survive a second time.
    ASSERT_TRUE(move_no_overwrite(*trashed, tree));
    EXPECT_EQ(read_text(tree + "/a/b.txt"), "B");
    EXPECT_EQ(fs::read_symlink(tree + "/a/loop"), "..");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(tree + "/pipe")));
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, ASocketFailsTheCrossingAndTheSourceStaysWhole) {
    std::string why;
    const auto other = testing::temp_dir_on_other_fs(dir.path(), why);
    if (!other) GTEST_SKIP() << why;
    const std::string tree = *other / "tree";
    // By name, one file sorts before the socket and one after it, the second a folder deeper. Both
    // must remain, so the source may not be deleted piece by piece while the copy is still going
    // on.
    other->write("tree/a.txt", "A");
    other->write("tree/z/deep.txt", "D");
    ASSERT_TRUE(testing::make_socket_file(tree + "/m.sock"));

    const auto trashed = move_to_app_trash(tree);
    ASSERT_FALSE(trashed);
    EXPECT_NE(trashed.error().message.find("socket"), std::string::npos);
    EXPECT_EQ(read_text(tree + "/a.txt"), "A");
    EXPECT_EQ(read_text(tree + "/z/deep.txt"), "D");
    EXPECT_TRUE(fs::is_socket(fs::symlink_status(tree + "/m.sock")));
    // What was copied before the socket was met is cleared away again.
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, UnwritableRecordFailsTheItem) {
    constexpr uid_t nobody = 65534;
    // Root passes permission checks regardless of the mode, so a root run has to give up its
    // rights in the child for the write to fail.
    const bool root = ::geteuid() == 0;
    const std::string path = dir.write("work/keep.txt", "keep");
    fs::create_directories(data_trash_dir());
    ::chmod(dir.path().c_str(), 0755);
    if (root) {
        // Hands the source and the trash to the unprivileged user, so that the failure comes from
        // the record and not from reaching or moving the file.
        for (const std::string& p : {dir / "work", path, data_trash_dir()}) {
            ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
        }
    }
    // The child's memory is its own, so a failed expectation there would go unseen; it sends the
    // message back through a pipe instead.
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Not root any more, and the new item folder is made read-only, so the record cannot be
        // written into it.
        if (root && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(2);
        ::umask(0277);
        // The mask 0277 turns a folder made with 0777 into 0500: its owner can list and enter it
        // but not create a file in it.
        const auto trashed = move_to_app_trash(path);
        const std::string report = trashed ? "moved" : trashed.error().message;
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(channel[1]);
    std::string report(4096, '\0');
    // The parent has closed its own writing end, so if the child dies without a word this returns
    // 0 instead of waiting forever. One read is enough for a short message sent in one write.
    const ssize_t n = ::read(channel[0], report.data(), report.size());
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit code 2 means the rights could not be dropped and 3 that the report was not fully
    // written; either way the text below would prove nothing.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    report.resize(n > 0 ? static_cast<size_t>(n) : 0);
    EXPECT_NE(report.find("Permission denied"), std::string::npos) << report;
    EXPECT_EQ(read_text(path), "keep");
    EXPECT_TRUE(item_folders().empty());
}

TEST_F(AppTrash, OutOfSpaceOnTheWayLeavesTheSourceWholeAndNoHalfItem) {
    const std::string trash = data_trash_dir();
    fs::create_directories(trash);
    // A tmpfs of 256 KiB makes the trash both another file system and too small: the 1 MiB file
    // cannot fit, so the copy must fail part of the way.
    if (::mount("tmpfs", trash.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    }
    const std::string big(1u << 20, 'x');
    const std::string path = dir.write("work/big/data.bin", big);
    dir.write("work/big/small.txt", "small");
    const auto trashed = move_to_app_trash(dir / "work/big");
    EXPECT_FALSE(trashed);
    EXPECT_EQ(read_text(path), big);
    EXPECT_EQ(read_text(dir / "work/big/small.txt"), "small");
    // Looked at while the small file system is still mounted, because unmounting it would take any
    // half-copied item out of sight.
    EXPECT_TRUE(item_folders().empty());
    ::umount(trash.c_str());
}

}  // namespace
}  // namespace tovimar
