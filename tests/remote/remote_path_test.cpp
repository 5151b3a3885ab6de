#include "remote/remote_path.h"

#include <gtest/gtest.h>

namespace tovimar {
namespace {

TEST(RemotePath, Parent) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "/"},       {".", "/"},    {"/", "/"},   {"/a", "/"}, {"/a/b", "/a"},
        {"/a/b/", "/a"}, {"name", "."}, {"a/b", "a"}, {"//", "/"}, {"/a/b//", "/a"},
    };
    for (const auto& [path, parent] : cases) EXPECT_EQ(remote_parent_path(path), parent) << path;
}

TEST(RemotePath, Join) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/home", "x", "/home/x"}, {"/home/", "x", "/home/x"}, {"/", "x", "/x"}, {"", "x", "x"},
        {".", "x", "x"},           {"/home", "/etc", "/etc"}, {"//", "x", "/x"},   {"./", "x", "x"},
        {"/srv//", "x", "/srv/x"},
    };
    for (const auto& [folder, name, joined] : cases) {
        EXPECT_EQ(remote_join_path(folder, name), joined) << folder << " + " << name;
    }
}

TEST(RemotePath, Normalize) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/./b//c/", "/a/b/c"},
        {"/a/../b", "/b"},
        {"/..", "/"},
        {"a/..", "."},
        {"", "."},
        {"./x", "x"},
        {"/", "/"},
        {"a/b/../../c", "c"},
    };
    for (const auto& [path, normal] : cases) EXPECT_EQ(normalize_remote_path(path), normal) << path;
}

TEST(RemotePath, Breadcrumbs) {
    using Crumbs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(remote_breadcrumbs("/"), (Crumbs{{"/", "/"}}));
    EXPECT_EQ(remote_breadcrumbs("."), (Crumbs{{"/", "/"}}));
    EXPECT_EQ(remote_breadcrumbs(" . "), (Crumbs{{"/", "/"}}));
    EXPECT_EQ(remote_breadcrumbs(""), (Crumbs{{"/", "/"}}));
    EXPECT_EQ(remote_breadcrumbs("/home//me/"),
              (Crumbs{{"/", "/"}, {"home", "/home"}, {"me", "/home/me"}}));
    EXPECT_EQ(remote_breadcrumbs("rel/x"), (Crumbs{{"/", "/"}, {"rel", "/rel"}, {"x", "/rel/x"}}));
}

}  // namespace
}  // namespace tovimar
