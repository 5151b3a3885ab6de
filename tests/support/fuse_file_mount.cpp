/*
 * Runs the FUSE program as a child process and takes the appearance of the served file as the sign
 * that the mount is up. The child's pid carries the state: positive while the mount stands, -1
 * once starting has failed, which tells the destructor whether there is anything to unmount and
 * reap.
 */
#include "support/fuse_file_mount.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/built_programs.h"
#include "support/scratch_volume.h"
#include "support/zip_fixtures.h"

namespace tovimar::testing {
namespace {

const char* const kFixture = "tovimar-fuse-file";

}  // namespace

std::string fuse_file_unavailable_reason() {
    if (geteuid() != 0) return "mounting the FUSE fixture needs root";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "there is no /dev/fuse";
    if (!have_program("fusermount3")) return "fusermount3 is not installed (package fuse3)";
    if (access(built_program_path(kFixture).c_str(), X_OK) != 0) {
        return built_program_path(kFixture) + " was not built (package libfuse3-dev)";
    }
    return "";
}

FuseFileMount::FuseFileMount(std::string mount_point, const std::string& name, uint64_t size,
                             const std::vector<std::string>& options)
    : mount_point_(std::move(mount_point)), file_(mount_point_ + "/" + name) {
    // The caller's options go last because the program's parser lets a later flag overwrite an
    // earlier one: adding "--deadline", "10" replaces the 120 seconds given here.
    std::vector<std::string> argv = {built_program_path(kFixture), mount_point_, name,
                                     std::to_string(size),         "--deadline", "120"};
    argv.insert(argv.end(), options.begin(), options.end());
    pid_ = spawn_argv(argv);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && access(file_.c_str(), F_OK) != 0) {
        int status = 0;
        // The child serves in the foreground, so its exit before the file appears means there is
        // no mount. WNOHANG keeps this a poll, and a child reaped here must not be waited for
        // again.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;  // the mount was refused
        } else if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

FuseFileMount::~FuseFileMount() {
    if (pid_ <= 0) return;
    // A plain unmount is refused while something still uses the mount, so -z then detaches it
    // lazily. Waiting comes last, since the child serves until its mount goes away.
    if (run_argv({"fusermount3", "-u", mount_point_}) != 0) {
        run_argv({"fusermount3", "-u", "-z", mount_point_});
    }
    int status = 0;
    waitpid(pid_, &status, 0);
}

}  // namespace tovimar::testing
