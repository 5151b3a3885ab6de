#pragma once
// Tests of the file operations run with their own Data folder inside a temp folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/data_paths.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override { override_exe_path_for_tests(dir / "bin/tovimar"); }
    void TearDown() override { clear_exe_path_override(); }

    // The item folders of the trash, by name.
    std::vector<std::string> item_folders() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(data_trash_dir(), ignored)) {
            names.push_back(entry.path().filename());
        }
        return names;
    }

    TempDir dir;
};

}  // namespace tovimar::testing
