/*
 * Checks that a tool's bytes are stored as an executable file, that an intact copy is left alone
 * and a differing one replaced, and that a tool the program does not carry yields nothing.
 */
#include "search/stored_tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// A failed stat() gives 0, which cannot pass for the expected 0755.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The order of a directory listing is not fixed, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(StoredTools, WrittenOnceExecutableAndRewrittenWhenTheBytesDiffer) {
    TempDir dir;
    const std::string folder = dir / "runtime/search-tools";
    const std::string bytes = "#!/bin/sh\necho stored\n";
    const std::optional<std::string> path = write_stored_tool(folder, "fd-abc", bytes);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder + "/fd-abc");
    EXPECT_EQ(testing::read_text(*path), bytes);
    EXPECT_EQ(mode_of(*path), 0755u);

    struct stat before {};
    ::stat(path->c_str(), &before);
    EXPECT_EQ(write_stored_tool(folder, "fd-abc", bytes), path);
    struct stat again {};
    ::stat(path->c_str(), &again);
    // Replacing the copy with a new file would change its inode number.
    EXPECT_EQ(again.st_ino, before.st_ino) << "an intact copy was written again";

    // Same size, other bytes: replaced.
    std::string other = bytes;
    // Index 12 is the "h" of "echo". The length stays 22 bytes, so a check of the size alone would
    // take this copy for intact.
    other[12] = 'X';
    dir.write("runtime/search-tools/fd-abc", other);
    EXPECT_EQ(write_stored_tool(folder, "fd-abc", bytes), path);
    EXPECT_EQ(testing::read_text(*path), bytes);
    EXPECT_EQ(mode_of(*path), 0755u);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"fd-abc"}) << "a .part file was left";
}

TEST(StoredTools, NothingStoredWithoutTheBuildOption) {
#ifndef TOVIMAR_EMBED_TOOLS
    EXPECT_FALSE(stored_tool_bytes("fd"));
    EXPECT_FALSE(materialize_stored_tool("fd"));
#endif
    EXPECT_FALSE(stored_tool_bytes("ls"));
    EXPECT_FALSE(materialize_stored_tool("ls"));
}

}  // namespace
}  // namespace tovimar
