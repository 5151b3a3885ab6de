/*
 * Checks the key text, the flush rule of the in-memory icon cache, the set of pending keys and the
 * form of archive addresses, with no files involved.
 */
#include "ops/shell_icon_cache.h"

#include <gtest/gtest.h>

#include "ops/archive_listing.h"

namespace tovimar {
namespace {

TEST(ShellIconCache, KeyKeepsThePathsCase) {
    EXPECT_EQ(shell_icon_key("/tmp/A.txt", false, 16), "file:16:/tmp/A.txt");
    EXPECT_EQ(shell_icon_key("/tmp/Dir", true, 32), "dir:32:/tmp/Dir");
}

TEST(ShellIconCache, EmptiedWhenAnInsertFindsMoreThanTheLimit) {
    ShellIconMemoryCache cache;
    // The loop runs to the limit inclusive, so it stores one entry more than the limit. The size
    // is tested before an insert adds its own entry, which is why only the next insert empties the
    // cache and then remains alone.
    for (size_t i = 0; i <= kShellIconMemoryLimit; ++i) cache.insert(std::to_string(i), {});
    EXPECT_EQ(cache.size(), kShellIconMemoryLimit + 1);  // 4096: no flush yet
    cache.insert("next", {});
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_TRUE(cache.contains("next"));
    EXPECT_FALSE(cache.contains("0"));
}

TEST(ShellIconCache, PendingSet) {
    ShellIconPendingSet pending;
    EXPECT_TRUE(pending.insert("k"));
    // A repeated key answers false, so a caller can tell that it is already pending.
    EXPECT_FALSE(pending.insert("k"));
    pending.erase("k");
    EXPECT_FALSE(pending.contains("k"));
}

TEST(ArchiveListingUrl, RootAndInnerFolder) {
    EXPECT_EQ(archive_url("/tmp/a.zip", ""), "archive:///tmp/a.zip!");
    EXPECT_EQ(archive_url("/tmp/a.zip", "docs/x"), "archive:///tmp/a.zip!/docs/x");
}

}  // namespace
}  // namespace tovimar
