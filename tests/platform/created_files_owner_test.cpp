/*
 * Runs as root and checks that files and folders created below a chosen folder are handed to
 * another user, while those created elsewhere, or after the setting is cleared, stay with root.
 * The setting outlives single calls, so the test clears it before its last write.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

uid_t owner_of(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_uid;
}

TEST(CreatedFilesOwner, ElevatedRunHandsWhatItCreatesInTheFolderToTheUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    testing::TempDir temp;
    set_created_files_owner(CreatedFilesOwner{nobody->pw_uid, temp / "Data"});
    ASSERT_TRUE(create_dirs(temp / "Data/logs/deep").ok());
    ASSERT_TRUE(atomic_write(temp / "Data/logs/a.json", "{}").ok());
    ASSERT_TRUE(create_dirs(temp / "Elsewhere").ok());
    ASSERT_TRUE(atomic_write(temp / "Elsewhere/b.json", "{}").ok());
    // c.json goes into the same folder as a.json, but after this reset, so its root owner shows
    // that the setting decides and not the folder it lies in.
    set_created_files_owner(std::nullopt);
    ASSERT_TRUE(atomic_write(temp / "Data/logs/c.json", "{}").ok());

    for (const char* mine : {"Data", "Data/logs", "Data/logs/deep", "Data/logs/a.json"}) {
        EXPECT_EQ(owner_of(temp / mine), nobody->pw_uid) << mine;
    }
    for (const char* root : {"Elsewhere", "Elsewhere/b.json", "Data/logs/c.json"}) {
        EXPECT_EQ(owner_of(temp / root), 0u) << root;
    }
}

}  // namespace
}  // namespace tovimar
