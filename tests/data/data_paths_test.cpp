/*
 * Checks how the data folder and the paths below it derive from the executable's path, which the
 * tests replace through an override. Path queries are pure text work here and leave the disk
 * alone.
 */
#include "data/data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/paths.h"

namespace tovimar {
namespace {

class DataPaths : public ::testing::Test {
protected:
    // The override outlives a single test, so it is cleared here to keep one test's path from
    // leaking into the next.
    void TearDown() override { clear_exe_path_override(); }
};

TEST_F(DataPaths, UnknownExecutableGivesRelativeData) {
    // nullopt stands for a path that cannot be found, which yields paths relative to the working
    // directory.
    override_exe_path_for_tests(std::nullopt);
    EXPECT_EQ(exe_dir(), std::nullopt);
    EXPECT_EQ(app_settings_path(), "Data/app-settings.json");
    EXPECT_EQ(data_tmp_dir(), "Data/tmp");
}

TEST_F(DataPaths, DataLiesBesideTheExecutable) {
    override_exe_path_for_tests(std::string("/opt/t/tovimar"));
    EXPECT_EQ(exe_dir(), "/opt/t");
    EXPECT_EQ(data_dir(), "/opt/t/Data");
    EXPECT_EQ(data_cache_path("thumbs"), "/opt/t/Data/cache/thumbs");
    EXPECT_EQ(data_trash_dir(), "/opt/t/Data/trash");
    EXPECT_EQ(data_file_path("session.json"), "/opt/t/Data/session.json");
    struct stat st {};
    EXPECT_NE(::stat("/opt/t/Data", &st), 0) << "asking for a path must not create it";
}

TEST_F(DataPaths, DeletedSuffixOfAReplacedExecutableIsStripped) {
    override_exe_path_for_tests(std::string("/opt/t/tovimar (deleted)"));
    EXPECT_EQ(data_dir(), "/opt/t/Data");
}

}  // namespace
}  // namespace tovimar
