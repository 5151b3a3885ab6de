/*
 * Checks the drop folder, where a .ping file carries one event, from writing the file to taking
 * the event out. write_dds_drop_file names the file after the kind and stores the path as its
 * content; drop_file_event turns name and content back into an event; take_dds_drop_files does so
 * for a whole folder and deletes the .ping files. A folder for which drop_folder_problem gives a
 * reason is neither read nor cleared. Some checks need root, because they change owners or mount a
 * file system.
 */
#include "app/dds_drop.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

// Plain content is the path, byte for byte, with blanks, line ends and bytes that are not UTF-8
// kept. The kind is the file name up to the dash: refresh-12.ping gives refresh, and with nothing
// before the dash, -3.ping falls back to ping. JSON content brings its own kind and path and
// overrides the name; if it cannot be parsed there is no event.
TEST(DdsDrop, EventOfOneFile) {
    struct Case {
        std::string name, content;
        std::optional<DdsEvent> event;
    } cases[] = {
        {"refresh-12.ping", "/some/folder/", DdsEvent{"refresh", "/some/folder/"}},
        {"trash.ping", "/d/report ", DdsEvent{"trash", "/d/report "}},
        {"trash.ping", " /d/line1\nline2\n", DdsEvent{"trash", " /d/line1\nline2\n"}},
        {"trash.ping", "/d/\xff\xfe", DdsEvent{"trash", "/d/\xff\xfe"}},
        {"yank.ping", "/p", DdsEvent{"yank", "/p"}},
        {"-3.ping", "/x", DdsEvent{"ping", "/x"}},
        {"reveal.ping", "", DdsEvent{"reveal", ""}},
        {"whatever.ping", R"({"kind":"cd","path":"/j"})", DdsEvent{"cd", "/j"}},
        {"broken.ping", "{not json", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(drop_file_event(c.name, c.content), c.event) << c.name;
}

TEST(DdsDrop, TakesOwnRegularFilesAndDeletesEveryPing) {
    testing::TempDir temp;
    const std::string drop = temp / "dds-drop";
    ASSERT_TRUE(create_dirs(drop, 0700).ok());
    testing::TempDir outside;
    const std::string secret = outside.write("secret", "/etc/shadow");

    ASSERT_TRUE(write_dds_drop_file(drop, "refresh-12", temp.path()).ok());
    temp.write("dds-drop/json.ping", R"({"kind":"yank","path":"/a \"b\""})");
    // One byte over the limit: the file gives no event but is deleted all the same.
    temp.write("dds-drop/big.ping", std::string(dds_drop_file_limit + 1, 'x'));
    temp.write("dds-drop/note.txt", "/not/a/ping");
    ASSERT_EQ(::symlink(secret.c_str(), (drop + "/linked.ping").c_str()), 0);
    // Changing the owner needs root. Without it foreign.ping is never made, and the later check
    // that it is gone holds anyway.
    if (::geteuid() == 0) {
        const std::string foreign = temp.write("dds-drop/foreign.ping", "/from/nobody");
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        ASSERT_EQ(::chown(foreign.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }

    const std::vector<DdsEvent> events = take_dds_drop_files(drop);
    // json.ping comes before refresh-12.ping although it was written later, so the order here is
    // that of the names, not of writing.
    const std::vector<DdsEvent> expected = {{"yank", "/a \"b\""}, {"refresh", temp.path()}};
    EXPECT_EQ(events, expected);
    for (const char* name :
         {"refresh-12.ping", "json.ping", "big.ping", "linked.ping", "foreign.ping"}) {
        EXPECT_FALSE(path_exists_no_follow(drop + "/" + name)) << name;
    }
    EXPECT_TRUE(path_exists_no_follow(drop + "/note.txt"));
    EXPECT_EQ(testing::read_text(secret), "/etc/shadow");
}

// A folder we cannot trust: nothing in it is read or removed, each case with its reason.
TEST(DdsDrop, UntrustedDropFolderIsNeverRead) {
    struct Case {
        const char* what;
        std::function<std::string(const testing::TempDir&)> make;  // gives the drop folder
        const char* reason;
    };
    // The folders start as 0700 and chmod then sets the wide mode, since the mode given to mkdir
    // is cut by the umask and the one given to chmod is not.
    const std::vector<Case> cases = {
        {"writable by its group",
         [](const testing::TempDir& t) {
             ::mkdir((t / "d").c_str(), 0700);
             ::chmod((t / "d").c_str(), 0770);
             return t / "d";
         },
         "writable by group or others"},
        {"writable by others",
         [](const testing::TempDir& t) {
             ::mkdir((t / "d").c_str(), 0700);
             ::chmod((t / "d").c_str(), 0703);
             return t / "d";
         },
         "writable by group or others"},
        {"a link to a folder",
         [](const testing::TempDir& t) {
             ::mkdir((t / "real").c_str(), 0700);
             ::symlink((t / "real").c_str(), (t / "d").c_str());
             return t / "d";
         },
         "not a real folder"},
        {"owned by another user",
         [](const testing::TempDir& t) {
             ::mkdir((t / "d").c_str(), 0700);
             if (::geteuid() == 0) ::chown((t / "d").c_str(), 65534, 65534);
             return t / "d";
         },
         "owned by uid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without root the folder could not be given away, so there would be no problem to find.
        if (std::string(c.reason) == "owned by uid" && ::geteuid() != 0) continue;
        testing::TempDir temp;
        const std::string drop = c.make(temp);
        const std::string order = drop + "/quit.ping";
        // In an accepted folder this file would give a quit event, so the empty result below comes
        // from the refusal.
        ASSERT_TRUE(atomic_write(order, "").ok());
        const std::optional<std::string> problem = drop_folder_problem(drop);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(drop), std::string::npos) << *problem;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_TRUE(take_dds_drop_files(drop).empty());
        // With INT64_MAX as the limit any file counts as old, so a count of 0 shows that the
        // folder was refused.
        EXPECT_EQ(remove_stale_drop_files(drop, INT64_MAX), 0u);
        EXPECT_TRUE(path_exists_no_follow(order)) << "left unread";
    }
}

// ntfs-3g shows every file as ours; even a private-looking folder there is refused.
TEST(DdsDrop, FolderOnAFileSystemWithoutOwnersIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount";
    testing::TempDir temp;
    const std::string image = temp / "ntfs.img";
    const std::string mount_point = temp / "mnt";
    ::mkdir(mount_point.c_str(), 0700);
    ASSERT_EQ(std::system(("truncate -s 8M '" + image + "' && mkntfs -F -q -f '" + image +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
    // umask=077 makes the mount report private modes, so a check of the mode alone would let the
    // folder pass.
    ASSERT_EQ(std::system(("ntfs-3g -o umask=077 '" + image + "' '" + mount_point + "'").c_str()),
              0);
    const std::string drop = mount_point + "/dds-drop";
    ASSERT_TRUE(create_dirs(drop, 0700).ok());
    ASSERT_TRUE(write_dds_drop_file(drop, "quit", "").ok());
    struct stat st {};
    ASSERT_EQ(::stat(drop.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "looks private";
    const std::optional<std::string> problem = drop_folder_problem(drop);
    EXPECT_TRUE(problem && problem->find("does not keep owners") != std::string::npos);
    EXPECT_TRUE(take_dds_drop_files(drop).empty());
    EXPECT_TRUE(path_exists_no_follow(drop + "/quit.ping"));
    EXPECT_EQ(std::system(("umount '" + mount_point + "'").c_str()), 0);
}

// Orders older than this run are removed unread; one sent since is read once, then gone.
TEST(DdsDrop, OrdersFromAnEarlierRunNeverActAndEachOrderActsOnce) {
    testing::TempDir temp;
    const std::string drop = temp / "dds-drop";
    ASSERT_TRUE(create_dirs(drop, 0700).ok());
    ASSERT_TRUE(write_dds_drop_file(drop, "quit", "").ok());
    ASSERT_TRUE(write_dds_drop_file(drop, "trash", "/old").ok());
    // The second entry is the modification time, 1000 seconds after the epoch. The limit below is
    // in nanoseconds and stands for 2000 seconds, so both dated files are older, while reveal
    // keeps the present time.
    const timespec old_times[2] = {{1000, 0}, {1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (drop + "/quit.ping").c_str(), old_times, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, (drop + "/trash.ping").c_str(), old_times, 0), 0);
    ASSERT_TRUE(write_dds_drop_file(drop, "reveal", "/new").ok());

    EXPECT_EQ(remove_stale_drop_files(drop, 2000LL * 1'000'000'000), 2u);
    EXPECT_EQ(take_dds_drop_files(drop), (std::vector<DdsEvent>{{"reveal", "/new"}}));
    EXPECT_TRUE(take_dds_drop_files(drop).empty());
}

TEST(DdsDrop, MessagePastTheLimitsIsRefusedWithItsSize) {
    testing::TempDir temp;
    // No value means the message fits: this path has 2001 bytes. The 1500 quotes further down also
    // stay under 2048, but each needs a backslash in JSON, which makes 3000 bytes.
    EXPECT_FALSE(bus_message_problem("trash", "/" + std::string(2000, 'a')));
    const std::optional<std::string> path = bus_message_problem("trash", std::string(2049, 'a'));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, "path too long for the bus: 2049 bytes, the limit is 2048");
    // Escapes make the datagram longer than the path itself.
    EXPECT_TRUE(bus_message_problem("trash", std::string(1500, '"')));
    EXPECT_TRUE(bus_message_problem(std::string(201, 'k'), "/p"));
    EXPECT_FALSE(write_dds_drop_file(temp.path(), "trash", std::string(2049, 'a')).ok());
    EXPECT_FALSE(path_exists_no_follow(temp / "trash.ping"));
}

TEST(DdsDrop, KindThatIsNotAFileNameIsRefused) {
    testing::TempDir temp;
    // The kind becomes part of a file name, so separators, dot names, an empty kind and a null
    // byte are refused. The length 5 keeps the text after the null byte, which would otherwise end
    // the string.
    const std::string kinds[] = {"", ".", "..", "../escape", "a/b", std::string("nul\0x", 5)};
    for (const std::string& kind : kinds) {
        EXPECT_FALSE(write_dds_drop_file(temp.path(), kind, "/p").ok()) << kind;
    }
    EXPECT_FALSE(path_exists_no_follow(temp / "../escape.ping"));
    ASSERT_TRUE(write_dds_drop_file(temp.path(), "yank", "/p").ok());
    EXPECT_EQ(testing::read_text(temp / "yank.ping"), "/p");
}

}  // namespace
}  // namespace tovimar
