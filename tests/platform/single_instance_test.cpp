/*
 * Checks the lock file that tells the first running instance from a second one. try_instance_lock
 * works on a given folder and holds the lock as long as the returned attempt lives. The claim for
 * the whole process finds its folder through XDG_RUNTIME_DIR and lasts until it is released, after
 * which it can be taken back if the lock is free. Tests that change this variable restore it at
 * the end.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(SingleInstance, SecondAttemptFindsTheLockTakenUntilReleased) {
    testing::TempDir temp;
    const std::string lock_path = instance_lock_path(temp.path());
    EXPECT_FALSE(lock_file_held(lock_path));
    {
        InstanceLockAttempt first = try_instance_lock(temp.path());
        ASSERT_EQ(first.claim, InstanceClaim::First);
        EXPECT_TRUE(lock_file_held(lock_path));
        // Both attempts come from the same process, so the lock must also conflict between two
        // openings there. Classic fcntl record locks would not.
        EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::Second);
        struct stat st {};
        ASSERT_EQ(::stat(lock_path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(lock_file_held(lock_path));
    // The attempt in the inner block is gone by now, so the lock is free although its folder is
    // the same.
    EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::First);
}

TEST(SingleInstance, LockFileThatIsASymlinkIsNotUsed) {
    testing::TempDir temp;
    // The target is an ordinary file, so the link alone makes the lock unusable. The answer is
    // Unavailable and not Second, since no other instance was found.
    const std::string target = temp.write("target", "");
    ASSERT_EQ(::symlink(target.c_str(), instance_lock_path(temp.path()).c_str()), 0);
    EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::Unavailable);
}

TEST(SingleInstance, ProcessClaimIsReleasedAndTakenBack) {
    testing::TempDir temp;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // The text is copied because setenv may invalidate the pointer from getenv. Later the pointer
    // is only compared with null, to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
    const std::string runtime = temp / "tovimar";
    const std::string lock_path = instance_lock_path(runtime);

    ASSERT_EQ(claim_single_instance(), InstanceClaim::First);
    EXPECT_TRUE(single_instance_held());
    EXPECT_EQ(try_instance_lock(runtime).claim, InstanceClaim::Second);

    release_single_instance();
    EXPECT_FALSE(single_instance_held());
    EXPECT_FALSE(lock_file_held(lock_path));
    {
        // Someone else took it meanwhile: taking it back fails.
        InstanceLockAttempt other = try_instance_lock(runtime);
        ASSERT_EQ(other.claim, InstanceClaim::First);
        // The other attempt still holds the lock here. It is dropped at the end of the block, and
        // the same call then succeeds.
        EXPECT_FALSE(reclaim_single_instance());
    }
    EXPECT_TRUE(reclaim_single_instance());
    EXPECT_TRUE(single_instance_held());
    // The claim belongs to the process and not to this test, so without the release it would still
    // be held when the next one starts.
    release_single_instance();

    if (old) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

// A runtime folder someone else made first: no lock, and the reason names the folder and why.
TEST(SingleInstance, ForeignRuntimeFolderIsNamedWithItsReason) {
    struct Case {
        const char* what;
        mode_t mode;
        bool foreign_owner;
        const char* reason;
    };
    // Each row has one thing wrong: a private mode with another owner, or the right owner with an
    // open mode. The reason can then be matched to its cause.
    const Case cases[] = {
        {"owned by another user", 0700, true, "belongs to another user"},
        {"open to others", 0777, false, "open to others"},
    };
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving the folder away needs root. Skipping just this row lets the other one run for
        // ordinary users, while GTEST_SKIP would end the whole test.
        if (c.foreign_owner && ::geteuid() != 0) continue;
        testing::TempDir temp;
        const std::string folder = temp / "tovimar";
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        // The mode is set again with chmod because the umask would cut 0777 down in mkdir.
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (c.foreign_owner) ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
        ::setenv("XDG_RUNTIME_DIR", temp.path().c_str(), 1);
        EXPECT_EQ(claim_single_instance(), InstanceClaim::Unavailable);
        // The text is read right after the claim that failed, so that it describes this row's
        // folder.
        const std::string problem = instance_claim_problem();
        EXPECT_NE(problem.find(folder), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    }
    if (old) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace tovimar
