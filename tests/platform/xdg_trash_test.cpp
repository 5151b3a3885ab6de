// The desktop's trash against the real `gio` and `trash-cli`: what they throw away lists with its
// name, folder, date and size; what we restore, purge and empty stays a valid trash for them.

#include "platform/xdg_trash.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/fs.h"
#include "support/mounted_volume_test.h"
#include "support/scoped_env.h"
#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

namespace fs = std::filesystem;
using testing::capture_argv;
using testing::read_text;
using testing::run_argv;
using testing::ScopedEnv;
using testing::TempDir;

// The name is passed as $0 and not pasted into the script, so the shell does not interpret its
// characters. An exit status of 0 means found.
bool tool_present(const std::string& name) {
    return run_argv({"sh", "-c", "command -v \"$0\" >/dev/null", name}) == 0;
}

// HOME and XDG_DATA_HOME in a temp folder, and a work folder beside them.
struct TrashHome {
    TempDir root;
    ScopedEnv env;
    // Built from root, so it has to be declared after it.
    std::string work = root / "work";
    TrashHome() {
        // Both variables lead to the same place, since .local/share below HOME is also the default
        // data folder. The tools started by the tests inherit them and so use this trash too.
        env.set("HOME", root / "home").set("XDG_DATA_HOME", root / "home/.local/share");
        fs::create_directories(root / "home");
        fs::create_directories(work);
    }
    std::string trash() const { return root / "home/.local/share/Trash"; }
    // Our home trash and the trash folders on `mount_point`, nothing else of this machine.
    std::vector<XdgTrashFolder> folders(const std::string& mount_point = "") const {
        std::vector<XdgTrashFolder> chosen;
        for (XdgTrashFolder& folder : xdg_trash_folders()) {
            // Without this filter the tests would also purge and empty the trash folders of other
            // drives mounted on the machine. An empty mount_point leaves the home trash alone.
            if (folder.home || (!mount_point.empty() && folder.topdir == mount_point)) {
                chosen.push_back(std::move(folder));
            }
        }
        return chosen;
    }
};

std::string write_file(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before a tool is started on the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// `trash-list` lines naming something below `folder`.
std::vector<std::string> trash_list_below(const std::string& folder) {
    std::vector<std::string> lines;
    std::string rest = capture_argv({"trash-list"});
    size_t start = 0;
    while (start < rest.size()) {
        const size_t end = rest.find('\n', start);
        // In a last line without a newline, end is npos and the count is far too large, but substr
        // stops at the end of the text. The break below is then needed, because npos + 1 wraps to
        // 0 and the loop would start over.
        const std::string line = rest.substr(start, end - start);
        if (line.find(folder) != std::string::npos) lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// What `gio list trash://` shows (gvfs needs a session bus of its own).
std::string gio_trash_listing() {
    return capture_argv({"dbus-run-session", "--", "gio", "list", "trash://"});
}

// Returns the first match as a pointer into `items`, valid only while that vector lives unchanged,
// or null when the name is not there.
const SystemRecycleItem* find_named(const std::vector<SystemRecycleItem>& items,
                                    const std::string& name) {
    for (const SystemRecycleItem& item : items) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

class XdgTrashInterop : public ::testing::Test {
protected:
    // A missing tool fails the test instead of skipping it. A fatal failure in SetUp also keeps
    // the test body from running.
    void SetUp() override {
        for (const char* tool : {"gio", "trash-put", "trash-list", "trash-restore", "dbus-run-session"}) {
            ASSERT_TRUE(tool_present(tool)) << tool << " is missing (scripts/packages.txt)";
        }
    }
    TrashHome home;
};

struct ThrownCase {
    const char* tool;
    std::string name;
    bool folder;
    uint64_t size;
};

TEST_F(XdgTrashInterop, ItemsOtherProgramsThrewAwayListWithTheirPlaceDateAndSize) {
    // Names that are hard to store in an info file: blanks, a percent sign, a byte that is not
    // valid UTF-8 and a newline. The size of a folder is the content of its files, 3 bytes in
    // a.bin and 5 in sub/b.bin, without the folders' own entries.
    const std::vector<ThrownCase> cases = {
        {"gio", "plain.txt", false, 5},
        {"trash-put", "with blanks.txt", false, 7},
        {"trash-put", "100%.txt", false, 3},
        {"gio", "caf\xe9.txt", false, 4},
        {"gio", "line1\nline2.txt", false, 6},
        {"gio", "a folder", true, 3 + 5},
        {"trash-put", "folder two", true, 3 + 5},
    };
    for (const ThrownCase& c : cases) {
        const std::string path = home.work + "/" + c.name;
        if (c.folder) {
            write_file(path + "/a.bin", "aaa");
            write_file(path + "/sub/b.bin", "bbbbb");
        } else {
            write_file(path, std::string(c.size, 'x'));
        }
        // gio needs the verb "trash" before the path, while trash-put takes the path alone.
        const std::vector<std::string> argv = std::string(c.tool) == "gio"
                                                  ? std::vector<std::string>{"gio", "trash", path}
                                                  : std::vector<std::string>{c.tool, path};
        ASSERT_EQ(run_argv(argv), 0) << c.tool << " " << c.name;
    }
    const std::vector<SystemRecycleItem> items = list_xdg_trash(home.folders());
    ASSERT_EQ(items.size(), cases.size());
    // The date is shown to the minute, without seconds or a T between date and time.
    const std::regex minute(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2})");
    for (const ThrownCase& c : cases) {
        const SystemRecycleItem* item = find_named(items, c.name);
        ASSERT_NE(item, nullptr) << c.name;
        // The original place is the folder that held the item, not its full path.
        EXPECT_EQ(item->original, home.work) << c.name;
        EXPECT_TRUE(std::regex_match(item->deleted, minute)) << item->deleted;
        EXPECT_EQ(item->size, std::to_string(c.size)) << c.name;
        EXPECT_EQ(item->is_folder, c.folder) << c.name;
        EXPECT_TRUE(item->bin_path.starts_with(home.trash() + "/files/")) << item->bin_path;
    }
}

TEST_F(XdgTrashInterop, RestoreAndPurgeLeaveATrashTheOthersStillUse) {
    const std::string sub = home.work + "/sub";
    write_file(sub + "/kept dir/inner.txt", "inner");
    write_file(sub + "/gone.txt", "gone");
    write_file(sub + "/later.txt", "later");
    ASSERT_EQ(run_argv({"trash-put", sub + "/kept dir"}), 0);
    ASSERT_EQ(run_argv({"gio", "trash", sub + "/gone.txt"}), 0);
    ASSERT_EQ(run_argv({"trash-put", sub + "/later.txt"}), 0);
    // With the parent folder gone, the undelete of "kept dir" has to create it.
    fs::remove_all(sub);  // the restore makes it again
    struct stat info {};
    // A directorysizes line carries the modification time of the item's info file, so it is read
    // from the file that trash-put wrote.
    ASSERT_EQ(::stat((home.trash() + "/info/kept dir.trashinfo").c_str(), &info), 0);
    // Holds one line for the folder about to be restored, with its name percent-encoded, and one
    // for another item. The restore must drop the first and leave the second as it is.
    write_file(home.trash() + "/directorysizes",
               "5 " + std::to_string(info.st_mtime) + " kept%20dir\n9 1 other\n");

    std::vector<SystemRecycleItem> items = list_xdg_trash(home.folders());
    ASSERT_EQ(items.size(), 3u);
    const std::string kept = find_named(items, "kept dir")->bin_path;
    ASSERT_TRUE(xdg_trash_undelete(kept, home.folders()));
    EXPECT_EQ(read_text(sub + "/kept dir/inner.txt"), "inner");
    EXPECT_FALSE(fs::exists(home.trash() + "/info/kept dir.trashinfo"));
    EXPECT_EQ(read_text(home.trash() + "/directorysizes"), "9 1 other\n");
    for (const std::string& line : trash_list_below(home.work)) {
        EXPECT_EQ(line.find("kept dir"), std::string::npos) << line;
    }

    // The list was made before the restore, but gone.txt has not been touched since, so its path
    // still holds.
    const std::string gone = find_named(items, "gone.txt")->bin_path;
    ASSERT_TRUE(xdg_trash_delete(gone, home.folders()));
    const std::string listed = gio_trash_listing();
    EXPECT_EQ(listed.find("gone.txt"), std::string::npos) << listed;
    EXPECT_NE(listed.find("later.txt"), std::string::npos) << listed;

    // trash-restore offers what was thrown away below the working folder; "0" takes the one left.
    ASSERT_EQ(run_argv({"sh", "-c", "cd \"$0\" && echo 0 | trash-restore", sub}), 0);
    EXPECT_EQ(read_text(sub + "/later.txt"), "later");
    EXPECT_TRUE(trash_list_below(home.work).empty());
}

TEST_F(XdgTrashInterop, AVerbOnAnItemNoLongerThereSaysSo) {
    write_file(home.work + "/twice.txt", "2");
    ASSERT_EQ(run_argv({"gio", "trash", home.work + "/twice.txt"}), 0);
    // at(0) throws on an empty list, so a failed listing ends the test here.
    const std::string bin_path = list_xdg_trash(home.folders()).at(0).bin_path;
    ASSERT_TRUE(xdg_trash_undelete(bin_path, home.folders()));
    // Two calls name the item that has just been restored, one names a file outside the trash, and
    // one names the trash's own info folder, which is inside the trash but no item. All four must
    // give kNotInTrash.
    for (const Status again : {xdg_trash_undelete(bin_path, home.folders()),
                               xdg_trash_delete(bin_path, home.folders()),
                               xdg_trash_delete("/etc/passwd", home.folders()),
                               xdg_trash_delete(home.trash() + "/info", home.folders())}) {
        ASSERT_FALSE(again);
        EXPECT_EQ(again.error().code, kNotInTrash);
    }
    EXPECT_TRUE(fs::exists("/etc/passwd"));
}

TEST_F(XdgTrashInterop, RestoreNeverReplacesAndMakesMissingFolders) {
    write_file(home.work + "/deep/er/file.txt", "trashed");
    ASSERT_EQ(run_argv({"gio", "trash", home.work + "/deep/er/file.txt"}), 0);
    const std::string bin_path = list_xdg_trash(home.folders()).at(0).bin_path;
    // Takes the original place again, so the restore meets an existing file.
    write_file(home.work + "/deep/er/file.txt", "new one");
    const Status taken = xdg_trash_undelete(bin_path, home.folders());
    ASSERT_FALSE(taken);
    EXPECT_EQ(taken.error().code, EEXIST);
    // The message is the occupied path itself, not a sentence.
    EXPECT_EQ(taken.error().message, home.work + "/deep/er/file.txt");
    EXPECT_EQ(read_text(home.work + "/deep/er/file.txt"), "new one");
    // The refused restore leaves the item in the trash, so the same bin_path can be used again
    // below.
    EXPECT_EQ(read_text(bin_path), "trashed");

    // Both deep and deep/er are now missing and have to be created by the restore.
    fs::remove_all(home.work + "/deep");
    ASSERT_TRUE(xdg_trash_undelete(bin_path, home.folders()));
    EXPECT_EQ(read_text(home.work + "/deep/er/file.txt"), "trashed");
}

// A trash folder on a drive: ext4 images mounted on a loop device.
class DriveTrash : public testing::MountedVolumeTest {
protected:
    DriveTrash() : MountedVolumeTest("ext4") {}
    void SetUp() override {
        MountedVolumeTest::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before a volume is used.
        if (IsSkipped()) return;
        testing::ScratchVolume& volume = fresh_volume(32u << 20);
        ASSERT_TRUE(volume.mounted());
        top = volume.mount_point();
    }
    std::string uid = std::to_string(::getuid());
    std::string top;
    TrashHome home;

    // An item "NAME" with its info file in the trash folder `trash`.
    void plant(const std::string& trash, const std::string& name, const std::string& path_line,
               const std::string& content = "x") {
        write_file(trash + "/files/" + name, content);
        // path_line is written as given, without percent-encoding, so the caller decides how the
        // path is spelled.
        write_file(trash + "/info/" + name + ".trashinfo",
                   "[Trash Info]\nPath=" + path_line + "\nDeletionDate=2024-05-06T07:08:09\n");
    }
    std::vector<std::string> listed_names() const {
        std::vector<std::string> names;
        for (const SystemRecycleItem& item : list_xdg_trash(home.folders(top))) {
            names.push_back(item.name);
        }
        // Sorted so that comparisons do not depend on the order in which the trash is listed.
        std::sort(names.begin(), names.end());
        return names;
    }
};


TEST_F(DriveTrash, OnlyRealOwnedFoldersAndASharedStickyTrashCount) {
    struct Layout {
        const char* what;
        std::function<void(const std::string&, const std::string&)> make;
        bool counts;
    };
    const std::vector<Layout> layouts = {
        {".Trash-$uid", [](auto& top, auto& uid) { fs::create_directories(top + "/.Trash-" + uid); },
         true},
        {".Trash-$uid as a link",
         [](auto& top, auto& uid) {
             // The target is an ordinary folder of the same user, so the link is what rules this
             // layout out.
             fs::create_directories(top + "/elsewhere");
             fs::create_directory_symlink(top + "/elsewhere", top + "/.Trash-" + uid);
         },
         false},
        {"sticky .Trash/$uid",
         [](auto& top, auto& uid) {
             // create_directories cannot set the sticky bit and its mode is cut by the umask, so
             // chmod sets the exact mode afterwards.
             fs::create_directories(top + "/.Trash/" + uid);
             ::chmod((top + "/.Trash").c_str(), 01777);
         },
         true},
        {".Trash/$uid without the sticky bit",
         [](auto& top, auto& uid) {
             fs::create_directories(top + "/.Trash/" + uid);
             ::chmod((top + "/.Trash").c_str(), 0777);
         },
         false},
        {".Trash as a link to a sticky folder",
         [](auto& top, auto& uid) {
             // The target has the right mode and user folder, as in the sticky layout above; it is
             // refused because .Trash itself is a link.
             fs::create_directories(top + "/shared/" + uid);
             ::chmod((top + "/shared").c_str(), 01777);
             fs::create_directory_symlink(top + "/shared", top + "/.Trash");
         },
         false},
    };
    for (const Layout& layout : layouts) {
        // Clears the previous layout, so that its trash folder does not count for the next one.
        // lost+found belongs to the ext4 image and stays.
        for (const auto& entry : fs::directory_iterator(top)) {
            if (entry.path().filename() != "lost+found") fs::remove_all(entry.path());
        }
        layout.make(top, uid);
        // Nothing was thrown away in this test, so the home trash does not exist yet and the count
        // is that of the drive alone, 1 or 0.
        EXPECT_EQ(home.folders(top).size(), layout.counts ? 1u : 0u) << layout.what;
    }
}

TEST_F(DriveTrash, PathsLeavingTheDriveAndHalfItemsAreSkipped) {
    const std::string trash = top + "/.Trash-" + uid;
    // A relative path counts from the top of the drive, so the original folder becomes top +
    // "/docs". The next item gives the same folder as an absolute path, and both are accepted.
    plant(trash, "relative.txt", "docs/relative.txt");
    plant(trash, "absolute.txt", top + "/docs/absolute.txt");
    // Leaves docs and then the drive itself, ending in an etc folder beside the mount point.
    plant(trash, "dotdot.txt", "docs/../../etc/dotdot.txt");
    plant(trash, "outside.txt", home.work + "/outside.txt");
    // Decodes to docs/encoded/../../x.txt, which would end at the top of the drive, yet it is
    // skipped as well.
    plant(trash, "encoded%2F.txt", "docs/encoded%2F..%2F..%2Fx.txt");
    plant(trash, "no group.txt", "docs/no group.txt");
    // Replaces the info file just planted by one without the [Trash Info] line, so the item has
    // both its halves but no valid info.
    write_file(trash + "/info/no group.txt.trashinfo", "Path=docs/no%20group.txt\n");
    // An info file without content in files, followed by content without an info file; neither
    // half makes an item.
    write_file(trash + "/info/orphan info.txt.trashinfo",
               "[Trash Info]\nPath=docs/orphan\nDeletionDate=2024-05-06T07:08:09\n");
    write_file(trash + "/files/orphan file.txt", "x");
    // Without the .trashinfo suffix the name is ".", and files/. is the files folder itself.
    // Accepting it would offer the whole folder as one item.
    write_file(trash + "/info/..trashinfo",
               "[Trash Info]\nPath=docs/dot\nDeletionDate=2024-05-06T07:08:09\n");
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"absolute.txt", "relative.txt"}));
    for (const SystemRecycleItem& item : list_xdg_trash(home.folders(top))) {
        EXPECT_EQ(item.original, top + "/docs");
        // The planted time is 07:08:09; the seconds are dropped.
        EXPECT_EQ(item.deleted, "2024-05-06 07:08");
    }
}

TEST_F(DriveTrash, ARestoreNeverFollowsALinkOffTheDrive) {
    const std::string trash = top + "/.Trash-" + uid;
    // The item's path looks as if it stayed on the drive, so it is listed. Only following the link
    // at restore time would lead into the work folder.
    fs::create_directory_symlink(home.work, top + "/escape");
    plant(trash, "evil.txt", "escape/evil.txt");
    const std::vector<SystemRecycleItem> items = list_xdg_trash(home.folders(top));
    ASSERT_EQ(items.size(), 1u);
    const Status restored = xdg_trash_undelete(items[0].bin_path, home.folders(top));
    ASSERT_FALSE(restored);
    EXPECT_EQ(restored.error().code, kRestoreLeavesDrive);
    EXPECT_FALSE(fs::exists(home.work + "/evil.txt"));
    // The refused item stays in the trash.
    EXPECT_TRUE(fs::exists(items[0].bin_path));
}

TEST_F(DriveTrash, AFolderSizeComesFromACurrentDirectorySizesLineElseFromAWalk) {
    const std::string trash = top + "/.Trash-" + uid;
    plant(trash, "dir", "docs/dir");
    // plant() made "dir" a plain file, which has to go before a folder can take its name.
    fs::remove(trash + "/files/dir");
    write_file(trash + "/files/dir/a.bin", std::string(1000, 'a'));
    write_file(trash + "/files/dir/b/c.bin", std::string(24, 'c'));
    fs::create_symlink("/usr", trash + "/files/dir/link");  // never followed
    struct stat info {};
    // Read after the info file is written, as this is the time that a directorysizes line must
    // match.
    ASSERT_EQ(::stat((trash + "/info/dir.trashinfo").c_str(), &info), 0);
    // Rewrites directorysizes and lists the trash anew, returning the size of the one item in it.
    const auto size_with = [&](const std::string& sizes) {
        write_file(trash + "/directorysizes", sizes);
        return list_xdg_trash(home.folders(top)).at(0).size;
    };
    // 77 is deliberately not the real size, so seeing it proves that the line was used. With a
    // time 5 seconds off, or with no line, the folder is walked: 1000 + 24 = 1024 bytes, with
    // nothing added for the link to /usr.
    EXPECT_EQ(size_with("77 " + std::to_string(info.st_mtime) + " dir\n"), "77");
    EXPECT_EQ(size_with("77 " + std::to_string(info.st_mtime - 5) + " dir\n"), "1024");
    EXPECT_EQ(size_with(""), "1024");
}

TEST_F(DriveTrash, EmptyingClearsTheHomeAndTheDriveTrashForTheOthersToo) {
    // This fixture does not check for the tools in SetUp, so the test does it itself.
    ASSERT_TRUE(tool_present("gio") && tool_present("trash-put") && tool_present("trash-list"));
    write_file(top + "/on drive.txt", "d");
    write_file(top + "/drive folder/in.txt", "d");
    write_file(home.work + "/at home.txt", "h");
    ASSERT_EQ(run_argv({"gio", "trash", top + "/on drive.txt"}), 0);
    ASSERT_EQ(run_argv({"trash-put", top + "/drive folder"}), 0);
    ASSERT_EQ(run_argv({"gio", "trash", home.work + "/at home.txt"}), 0);
    // The fresh volume has no shared .Trash, so both tools use the user's own folder at its top.
    ASSERT_TRUE(fs::is_directory(top + "/.Trash-" + uid + "/files"));
    ASSERT_EQ(list_xdg_trash(home.folders(top)).size(), 3u);
    // Two of the three items came from the drive; the third is in the home trash.
    ASSERT_EQ(trash_list_below(top).size(), 2u);

    ASSERT_TRUE(empty_xdg_trash(home.folders(top)));
    EXPECT_TRUE(list_xdg_trash(home.folders(top)).empty());
    EXPECT_TRUE(trash_list_below(top).empty());
    EXPECT_TRUE(trash_list_below(home.work).empty());
    // is_empty throws when the folder is missing, so this also checks that emptying keeps the
    // files folder, and the next line does the same for info.
    EXPECT_TRUE(fs::is_empty(top + "/.Trash-" + uid + "/files"));
    EXPECT_TRUE(fs::is_empty(home.trash() + "/info"));
}

}  // namespace
}  // namespace tovimar
