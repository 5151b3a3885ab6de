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
        EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::Second);
        struct stat st {};
        ASSERT_EQ(::stat(lock_path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(lock_file_held(lock_path));
    EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::First);
}

TEST(SingleInstance, LockFileThatIsASymlinkIsNotUsed) {
    testing::TempDir temp;
    const std::string target = temp.write("target", "");
    ASSERT_EQ(::symlink(target.c_str(), instance_lock_path(temp.path()).c_str()), 0);
    EXPECT_EQ(try_instance_lock(temp.path()).claim, InstanceClaim::Unavailable);
}

TEST(SingleInstance, ProcessClaimIsReleasedAndTakenBack) {
    testing::TempDir temp;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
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
        EXPECT_FALSE(reclaim_single_instance());
    }
    EXPECT_TRUE(reclaim_single_instance());
    EXPECT_TRUE(single_instance_held());
    release_single_instance();

    if (old) {
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

}  // namespace
}  // namespace tovimar
