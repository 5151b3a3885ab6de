#pragma once
// A test fixture for real file-system images: the test is skipped, with the reason, when this
// machine cannot mount images of the fixture's type.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

class MountedVolumeTest : public ::testing::Test {
protected:
    explicit MountedVolumeTest(std::string type) : type_(std::move(type)) {}

    void SetUp() override {
        const std::string why = mount_unavailable_reason(type_);
        if (!why.empty()) GTEST_SKIP() << why;
    }

    // A freshly formatted image below the test's temp folder, mounted unless `mount` is false;
    // check mounted() (or ok()) before use.
    ScratchVolume& fresh_volume(uint64_t bytes, std::vector<std::string> format_args = {},
                                bool mount = true) {
        std::string dir = dir_.path() + "/volume" + std::to_string(volumes_.size());
        ::mkdir(dir.c_str(), 0755);
        auto& volume = *volumes_.emplace_back(
            std::make_unique<ScratchVolume>(dir, type_, bytes, std::move(format_args)));
        EXPECT_TRUE(volume.ok()) << "formatting an " << type_ << " image failed";
        if (mount && volume.ok()) {
            EXPECT_TRUE(volume.mount()) << "mounting failed";
        }
        return volume;
    }

    TempDir dir_;

private:
    std::string type_;
    std::vector<std::unique_ptr<ScratchVolume>> volumes_;  // dropped (unmounted) before dir_
};

}  // namespace tovimar::testing
