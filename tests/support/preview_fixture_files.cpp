/*
 * Runs a script that writes the preview fixtures into a folder, and keeps one such folder in the
 * system temp folder for all test processes of a user. A process that finds the .done file there
 * reuses the folder instead of running the script.
 */
#include "support/preview_fixture_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "platform/process.h"
#include "platform/unique_fd.h"
#include "support/temp_dir.h"

namespace tovimar::testing {
namespace {

std::string script_path() {
    return std::string(TOVIMAR_TESTS_SOURCE_DIR) + "/support/preview_fixtures";
}

std::string make_shared_fixtures() {
    char version[32];
    // The hash of the script's text is part of the folder name, so an edited script gets a new
    // folder rather than the old fixtures.
    std::snprintf(version, sizeof version, "%zx",
                  std::hash<std::string>{}(read_text(script_path())));
    const std::string folder = std::filesystem::temp_directory_path().string() +
                               "/tovimar-preview-fixtures-" + std::to_string(::getuid()) + "-" +
                               version;
    // The lock file lies beside the folder because remove_all below would delete it inside. The
    // lock is held until the descriptor closes on return, so a second process waits and then finds
    // .done.
    const UniqueFd lock(::open((folder + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.valid()) ::flock(lock.get(), LOCK_EX);
    if (!std::filesystem::exists(folder + "/.done")) {
        std::filesystem::remove_all(folder);
        write_preview_fixtures(folder);
        std::FILE* done = std::fopen((folder + "/.done").c_str(), "w");
        if (done) std::fclose(done);
    }
    return folder;
}

}  // namespace

// The ASSERT macros return from the function they stand in, which therefore has to be void;
// failures reach the test through gtest.
void write_preview_fixtures(const std::string& folder, const std::vector<std::string>& options) {
    ProcessSpec spec;
    spec.argv = {script_path(), folder};
    spec.argv.insert(spec.argv.end(), options.begin(), options.end());
    const auto run = run_process(spec);
    ASSERT_TRUE(run.ok()) << run.error().message;
    ASSERT_EQ(run->exit_code, 0) << run->err;
}

const std::string& shared_preview_fixtures() {
    // The static is initialised once per process, so later calls neither take the lock nor hash
    // the script again.
    static const std::string folder = make_shared_fixtures();
    return folder;
}

std::string preview_fixture(const std::string& name) {
    return shared_preview_fixtures() + "/" + name;
}

}  // namespace tovimar::testing
