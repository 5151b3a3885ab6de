/*
 * Checks that a broken settings file is kept under a dated name before new content replaces it.
 */
#include "data/unreadable_copy.h"

#include <gtest/gtest.h>

#include "platform/fs.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

TEST(UnreadableCopy, KeepsTheBrokenFileBeforeItIsOverwritten) {
    testing::TempDir dir;
    const std::string path = dir.write("app-settings.json", "{broken");
    // 90000 seconds after the epoch is 1970-01-02 01:00:00 UTC.
    const auto kept = keep_unreadable_copy(path, 86400 + 3600);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, path + ".unreadable-19700102-010000");
    ASSERT_TRUE(atomic_write(path, "{}"));
    EXPECT_EQ(testing::read_text(*kept), "{broken");
    // A missing file is no error: the path is just empty.
    EXPECT_EQ(*keep_unreadable_copy(dir / "missing.json", 0), "");
}

}  // namespace
}  // namespace tovimar
