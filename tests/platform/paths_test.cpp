/*
 * Checks the path rules, which work on the text alone, and the override for the program's own
 * path. Paths are compared by whole components and with case kept, trailing slashes do not matter
 * for identity, and the root is the special case that keeps its slash and has no parent.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(PathRules, KeyTrimsTrailingSlashAndKeepsCase) {
    EXPECT_EQ(PathRules::key("/tmp/a/"), "/tmp/a");
    EXPECT_EQ(PathRules::key("/tmp/a//"), "/tmp/a");
    EXPECT_EQ(PathRules::key("/"), "/");
    EXPECT_EQ(PathRules::key("/tmp/A"), "/tmp/A");
    EXPECT_FALSE(PathRules::same_folder("/tmp/A", "/tmp/a"));
    EXPECT_TRUE(PathRules::same_folder("/tmp/a/", "/tmp/a"));
}

TEST(PathRules, FolderLocationEndsWithSlash) {
    EXPECT_EQ(PathRules::folder_location("/tmp"), "/tmp/");
    EXPECT_EQ(PathRules::folder_location("/tmp/"), "/tmp/");
    EXPECT_EQ(PathRules::folder_location("/"), "/");
}

TEST(PathRules, JoinParentAndLastComponent) {
    struct Case {
        const char* base;
        const char* name;
        const char* joined;
    };
    // An empty name adds no slash, and an absolute name replaces the base altogether.
    for (const Case& c : {Case{"/a", "b", "/a/b"}, Case{"/a/", "b", "/a/b"}, Case{"/", "b", "/b"},
                          Case{"/a", "", "/a"}, Case{"/a", "/x", "/x"}}) {
        EXPECT_EQ(PathRules::join(c.base, c.name), c.joined) << c.base << " + " << c.name;
    }
    EXPECT_EQ(PathRules::parent("/a/b/"), "/a");
    EXPECT_EQ(PathRules::parent("/a"), "/");
    EXPECT_EQ(PathRules::parent("/"), std::nullopt);
    EXPECT_EQ(PathRules::last_component("/a/b/"), "b");
    // The root has no last component, so the result is empty rather than a slash.
    EXPECT_EQ(PathRules::last_component("/"), "");
}

TEST(PathRules, BackslashIsAnOrdinaryCharacter) {
    // On Linux a backslash may be part of a name, so it must not split one. Doubled and trailing
    // slashes yield no empty components.
    EXPECT_EQ(PathRules::components("/x/a\\b"), (std::vector<std::string>{"x", "a\\b"}));
    EXPECT_EQ(PathRules::last_component("/x/a\\b"), "a\\b");
    EXPECT_EQ(PathRules::components("/a//b/"), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(PathRules::components("/").empty());
}

TEST(PathRules, WithinComparesWholeComponents) {
    EXPECT_TRUE(PathRules::is_within("/a/b", "/a"));
    EXPECT_TRUE(PathRules::is_within("/a", "/a/"));
    // A plain prefix test would accept /ab below /a; a folder does count as within itself, as the
    // line above shows.
    EXPECT_FALSE(PathRules::is_within("/ab", "/a"));
    EXPECT_TRUE(PathRules::is_within("/x", "/"));
}

TEST(ExePath, SeamOverridesAndStripsNothingElse) {
    override_exe_path_for_tests(std::string("/opt/t/tovimar"));
    EXPECT_EQ(current_exe_path(), "/opt/t/tovimar");
    // An override that holds nothing stands for a path that cannot be found, which differs from
    // having no override.
    override_exe_path_for_tests(std::nullopt);
    EXPECT_EQ(current_exe_path(), std::nullopt);
    // The override lasts beyond a single call, so it is cleared before the real path is checked
    // and before later tests run.
    clear_exe_path_override();
    ASSERT_TRUE(current_exe_path().has_value());
    // Linux adds this suffix to the link target of a running program whose file was removed; it is
    // not part of the path.
    EXPECT_FALSE(current_exe_path()->ends_with(" (deleted)"));
}

}  // namespace
}  // namespace tovimar
