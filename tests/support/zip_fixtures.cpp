#include "support/zip_fixtures.h"

#include "support/scratch_volume.h"
#include "support/temp_dir.h"

namespace tovimar::testing {

bool run_python(const std::string& script, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"python3", "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_argv(argv) == 0;
}

bool write_zip(const std::string& path,
               const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<std::string> args = {path};
    for (const auto& [name, content] : entries) {
        args.push_back(name);
        args.push_back(content);
    }
    return run_python(
        "import sys, zipfile\n"
        "a = sys.argv[2:]\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(0, len(a), 2): z.writestr(a[i], a[i + 1])\n",
        args);
}

bool have_program(const std::string& name) {
    return run_argv({"sh", "-c", "command -v " + name}) == 0;
}

}  // namespace tovimar::testing
