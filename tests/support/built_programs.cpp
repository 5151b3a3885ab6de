/*
 * Finds the running binary through /proc/self/exe, so the result does not depend on the working
 * directory unless that link cannot be read.
 */
#include "support/built_programs.h"

#include <cstdlib>
#include <filesystem>

namespace tovimar::testing {

std::string built_program_path(const std::string& name) {
    if (const char* bin = std::getenv("TOVIMAR_TEST_BIN_DIR")) return std::string(bin) + "/" + name;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return ((error ? std::filesystem::path(".") : self.parent_path()) / name).string();
}

}  // namespace tovimar::testing
