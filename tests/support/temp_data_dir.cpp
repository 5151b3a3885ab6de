#include "support/temp_data_dir.h"

#include "platform/paths.h"

namespace tovimar::testing {

TempDataDir::TempDataDir() { override_exe_path_for_tests(dir_ / "tovimar"); }

TempDataDir::~TempDataDir() { clear_exe_path_override(); }

}  // namespace tovimar::testing
