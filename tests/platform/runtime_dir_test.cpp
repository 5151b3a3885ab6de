/*
 * Checks where a user's private runtime folder is made, that it gets mode 0700, and when it is
 * refused. A usable XDG folder receives a tovimar subfolder; otherwise a folder named after the
 * user id is made in the temporary folder. All three inputs are passed as arguments, so the
 * environment stays untouched. Where root acts for another user, the folder must end up belonging
 * to that user, even when several processes create it at once.
 */
#include "platform/runtime_dir.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    // The mask keeps the setuid, setgid and sticky bits, so a folder with one of them does not
    // pass as 0700. If lstat fails, the zeroed struct gives 0, which does not match either.
    return st.st_mode & 07777;
}

TEST(RuntimeDir, ChoosesXdgFolderElseTmpFolder) {
    testing::TempDir temp;
    const std::string xdg = temp / "run";
    ::mkdir(xdg.c_str(), 0700);
    const uid_t me = ::geteuid();
    const std::string tmp_folder = temp / ("tovimar-" + std::to_string(me));
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {xdg, xdg + "/tovimar"},
        {std::nullopt, tmp_folder},
        {std::string("relative/run"), tmp_folder},
        {"/" + std::string(120, 'x'), tmp_folder},  // too long for a socket path
    };
    // The last three rows expect the same folder. The first of them creates it, and the others
    // must accept it as already there.
    for (const Case& c : cases) {
        const Result<std::string> folder = ensure_runtime_dir_in(c.xdg, temp.path(), me);
        ASSERT_TRUE(folder.ok()) << folder.error().message;
        EXPECT_EQ(*folder, c.expected);
        EXPECT_EQ(mode_of(*folder), 0700u);
    }
}

TEST(RuntimeDir, RefusesUnsafeFolders) {
    testing::TempDir temp;
    const uid_t me = ::geteuid();
    const std::string elsewhere = temp / "elsewhere";
    ::mkdir(elsewhere.c_str(), 0700);

    // The link leads to a folder with the right owner and mode, so the link itself is the only
    // reason to refuse.
    const std::string linked = temp / "linked";
    ::mkdir(linked.c_str(), 0700);
    ::symlink(elsewhere.c_str(), (linked + "/tovimar").c_str());

    // The mode 0750 is set with chmod because the umask could take the group bits away from mkdir.
    const std::string open_to_group = temp / "open";
    ::mkdir(open_to_group.c_str(), 0700);
    ::mkdir((open_to_group + "/tovimar").c_str(), 0700);
    ::chmod((open_to_group + "/tovimar").c_str(), 0750);

    std::vector<std::string> unsafe = {linked, open_to_group};
    // Only root can give a folder to another user, so this case is added only then.
    if (me == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        const std::string foreign = temp / "foreign";
        ::mkdir(foreign.c_str(), 0700);
        ::mkdir((foreign + "/tovimar").c_str(), 0700);
        ASSERT_EQ(::chown((foreign + "/tovimar").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        unsafe.push_back(foreign);
    }
    for (const std::string& xdg : unsafe) {
        // The temporary folder would be usable here, yet the call must fail and not fall back to
        // it. Falling back is for an XDG value that is missing, relative or too long.
        EXPECT_FALSE(ensure_runtime_dir_in(xdg, temp.path(), me).ok()) << xdg;
    }
}

TEST(RuntimeDir, RootMakesTheFolderForTheElevatingUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    testing::TempDir temp;
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ::chmod(temp.path().c_str(), 0755);
    const Result<std::string> folder =
        ensure_runtime_dir_in(std::nullopt, temp.path(), nobody->pw_uid);
    ASSERT_TRUE(folder.ok()) << folder.error().message;
    struct stat st {};
    ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
    // Root creates the folder, but with mode 0700 a folder still owned by root would shut the user
    // out.
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
}

// Root processes acting for one user, starting at once, all find the folder that user's: none
// sees it in between, made but not yet handed over.
TEST(RuntimeDir, RootProcessesStartingAtOnceAllFindTheUsersFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    // One round could miss the race by luck, so there are 20 rounds of 8 processes, each round in
    // a new folder.
    for (int round = 0; round < 20; ++round) {
        testing::TempDir temp;
        ::chmod(temp.path().c_str(), 0755);
        // The pipe is the starting gate. A read on it returns once the last write end is closed,
        // so each child must close its own copy or it would keep itself and the others waiting.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 8; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(start[1]);
                char go;
                (void)::read(start[0], &go, 1);  // all start when the pipe closes
                // The child leaves through _exit, which skips destructors. A normal return would
                // run that of TempDir and could delete the folder under the other children.
                const bool ok =
                    ensure_runtime_dir_in(std::nullopt, temp.path(), nobody->pw_uid).ok();
                ::_exit(ok ? 0 : 1);
            }
            children.push_back(child);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        // The count is taken after the last child has ended, so a folder still in use cannot be
        // mistaken for a leftover.
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
            (void)entry;
            ++entries;
        }
        EXPECT_EQ(entries, 1) << "no staging folder is left behind";
    }
}

TEST(RuntimeDir, OpenedFolderIsTheCheckedOne) {
    testing::TempDir temp;
    Result<RuntimeFolder> folder = open_runtime_dir_in(std::nullopt, temp.path(), ::geteuid());
    ASSERT_TRUE(folder.ok()) << folder.error().message;
    struct stat by_path {
    }, by_fd{};
    ASSERT_EQ(::lstat(folder->path.c_str(), &by_path), 0);
    ASSERT_EQ(::fstat(folder->fd.get(), &by_fd), 0);
    // Inode and device together identify a folder, so the descriptor and the path must mean the
    // same one. As lstat does not follow links, a link at the path would show a different inode.
    EXPECT_EQ(by_path.st_ino, by_fd.st_ino);
    EXPECT_EQ(by_path.st_dev, by_fd.st_dev);
}

}  // namespace
}  // namespace tovimar
