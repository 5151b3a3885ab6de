#include "support/temp_data_dir.h"

#include <filesystem>

#include "platform/paths.h"

namespace tovimar::testing {

TempDataDir::TempDataDir() {
    override_exe_path_for_tests(dir_ / "tovimar");
    // Extraction runs the full program beside the executable: the built one stands in there,
    // hard-linked where it can be, so that it finds this Data folder beside itself too.
    std::error_code ignored;
    const auto beside_tests = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
    const auto extractor = beside_tests / "tovimar-app";
    if (std::filesystem::exists(extractor, ignored)) {
        std::error_code cannot_link;
        std::filesystem::create_hard_link(extractor, dir_ / "tovimar-app", cannot_link);
        if (cannot_link) std::filesystem::create_symlink(extractor, dir_ / "tovimar-app", ignored);
    }
}

TempDataDir::~TempDataDir() { clear_exe_path_override(); }

}  // namespace tovimar::testing
