/*
 * Checks the facts gathered about one file, folder or link, and their delivery to a callback.
 * read_item_properties does the reading in the caller's thread and describes a link itself rather
 * than its target. open_shell_properties rejects an empty path at once, and otherwise hands the
 * facts to the callback on a separate named thread, so the tests collect them through a promise.
 */
#include "ops/item_properties.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <future>
#include <sstream>

#include "data/text_format.h"
#include "ops/shell_properties.h"
#include "platform/owners.h"
#include "platform/threads.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// File times count units of 100 ns, so the 500 ns set on the file below shows up as 5 extra ticks.
constexpr uint64_t ticks_per_second = 10'000'000;

TEST(ItemPropertiesRead, FactsOfAFile) {
    TempDir dir;
    const std::string file = dir.write("report.txt", "0123456789");
    ::chmod(file.c_str(), 0640);
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {{1'600'000'000, 0}, {1'700'000'000, 500}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    const auto facts = read_item_properties(file);
    EXPECT_TRUE(facts.exists);
    EXPECT_EQ(facts.name, "report.txt");
    EXPECT_EQ(facts.kind, describe_file_kind(file, false));
    EXPECT_EQ(facts.location, dir.path());
    EXPECT_FALSE(facts.is_folder);
    EXPECT_EQ(facts.size, 10u);
    EXPECT_EQ(facts.mode, "-rw-r-----");
    EXPECT_EQ(facts.owner, user_name(::getuid()));
    EXPECT_EQ(facts.group, group_name(::getgid()));
    EXPECT_EQ(facts.modified, kUnixEpochFiletime + 1'700'000'000 * ticks_per_second + 5);
    EXPECT_EQ(facts.accessed, kUnixEpochFiletime + 1'600'000'000 * ticks_per_second);
    EXPECT_TRUE(facts.changed.has_value());
    EXPECT_FALSE(facts.link_target.has_value());
    EXPECT_FALSE(facts.mount.has_value());
}

TEST(ItemPropertiesRead, LinkFolderMissingAndRoot) {
    TempDir dir;
    dir.write("box/a", "12345");
    dir.write("box/deep/b", "123");
    std::filesystem::create_symlink("box", dir / "link");
    std::filesystem::create_symlink(dir / "box/a", dir / "box/deep/to-a");

    const auto link = read_item_properties(dir / "link");
    // The target is the text stored in the link, here relative, and the link is not a folder
    // although box is one.
    EXPECT_EQ(link.link_target, "box");
    EXPECT_EQ(link.mode.front(), 'l');
    EXPECT_FALSE(link.is_folder);

    const auto folder = read_item_properties(dir / "box");
    EXPECT_TRUE(folder.is_folder);
    // Counted through subfolders: 5 bytes in a plus 3 in deep/b. Following the link to a would
    // give 13.
    EXPECT_EQ(folder.size, 8u);  // the link inside counts nothing
    EXPECT_FALSE(folder.size_capped);
    EXPECT_TRUE(read_item_properties(dir / "box", 2).size_capped);

    const auto missing = read_item_properties(dir / "gone.txt");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.name, "gone.txt");

    // The second argument limits the size count, which for the root would otherwise run over the
    // whole tree.
    const auto root = read_item_properties("/", 10);
    EXPECT_EQ(root.name, "/");
    EXPECT_EQ(root.location, "");
    EXPECT_TRUE(root.is_folder);
    ASSERT_TRUE(root.mount.has_value());
    EXPECT_FALSE(root.mount->fs_type.empty());
    ASSERT_TRUE(root.mount->space.has_value());
    EXPECT_GT(root.mount->space->total, 0u);
}

TEST(ItemPropertiesOpen, EmptyPathIsReportedAndStartsNothing) {
    std::ostringstream errors;
    bool called = false;
    EXPECT_FALSE(open_shell_properties(
        "", [&](ItemProperties) { called = true; }, errors));
    EXPECT_EQ(errors.str(), "[open_shell_properties] empty path\n");
    EXPECT_FALSE(called);
}

TEST(ItemPropertiesOpen, FactsArriveFromTheNamedThread) {
    TempDir dir;
    const std::string file = dir.write("a.txt", "abc");
    std::promise<std::pair<std::string, ItemProperties>> delivered;
    std::ostringstream errors;
    ASSERT_TRUE(open_shell_properties(
        file,
        [&](ItemProperties facts) {
            // The thread name has to be looked up inside the callback, because only there is the
            // delivering thread the current one.
            delivered.set_value(
                {registered_thread_name(current_thread_id()).value_or(""), std::move(facts)});
        },
        errors));
    // Blocks until the callback has run, which also keeps the locals it captured by reference
    // alive long enough.
    const auto [thread, facts] = delivered.get_future().get();
    EXPECT_EQ(thread, "shell-properties");
    EXPECT_EQ(facts.size, 3u);
    EXPECT_EQ(errors.str(), "");
}

}  // namespace
}  // namespace tovimar
