#pragma once

#include <string>

namespace tovimar::testing {

// A program this build made: in TOVIMAR_TEST_BIN_DIR when ctest runs the test, else beside the
// running test binary, so a test binary run by hand finds the same programs.
std::string built_program_path(const std::string& name);

}  // namespace tovimar::testing
