/*
 * Checks that a probe over several folders reports a change once and then stays quiet until the
 * next one, by making one change at a time and asking twice.
 */
#include "platform/folder_change_probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

TEST(FolderChangeProbe, EveryKindOfChangeIsSeenOnceThenDrained) {
    TempDir dir;
    const std::string folder = dir.path() + "/apps";
    std::filesystem::create_directories(folder);
    const std::string outside = dir.write("outside.desktop", "x");
    // The second folder does not exist, which must neither break the probe nor count as a change.
    FolderChangeProbe probe({folder, dir.path() + "/missing"});
    EXPECT_FALSE(probe.changed());
    const std::string file = folder + "/a.desktop";
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"created", [&] { std::ofstream(file) << "one"; }},
        {"edited in place", [&] { std::ofstream(file, std::ios::trunc) << "two"; }},
        {"moved in", [&] { std::filesystem::rename(outside, folder + "/b.desktop"); }},
        {"deleted", [&] { std::filesystem::remove(file); }},
    };
    // The order matters, since a.desktop must exist before it is edited and deleted. An edit in
    // place leaves the folder's own modification time alone, so the probe cannot rely on that.
    for (const auto& c : cases) {
        c.change();
        EXPECT_TRUE(probe.changed()) << c.what;
        EXPECT_FALSE(probe.changed()) << c.what << ": seen twice";
    }
}

}  // namespace
}  // namespace tovimar
