/*
 * Makes file-system images and mounts them by running the system's own tools as child processes.
 * The constructor creates and formats the image, mount() attaches it to the folder and unmount()
 * detaches it, which the destructor also does. ext4 goes through a plain mount command, while an
 * ntfs-3g driver stays a child of this process for as long as the volume is mounted. The helpers
 * that start programs report failure by value, and the reason functions let a test find out
 * beforehand whether mounting can work.
 */
#include "support/scratch_volume.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace tovimar::testing {

// `argv` needs at least the program name, which is looked up on PATH. The pointers borrow the
// strings of `argv`, which outlive the spawn call. The caller has to wait for the returned pid, or
// a zombie remains.
pid_t spawn_argv(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

namespace {

// The spaces around the path keep "/tmp/v/mnt" from matching an entry for "/tmp/v/mnt2". The path
// has to be spelled as the kernel lists it, absolute and with links resolved.
bool is_mount_point(const std::string& path) {
    std::string needle = " " + path + " ";
    std::string text;
    FILE* f = fopen("/proc/self/mountinfo", "r");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    return text.find(needle) != std::string::npos;
}

bool on_path(const std::string& name) {
    // The name travels as $0 instead of being pasted into the command, so the shell does not
    // interpret its characters.
    return run_argv({"sh", "-c", "command -v \"$0\" >/dev/null", name}) == 0;
}

}  // namespace

int run_argv(const std::vector<std::string>& argv) {
    pid_t pid = spawn_argv(argv);
    if (pid < 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A program ended by a signal has no exit code and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string capture_argv(const std::vector<std::string>& argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "";
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before reading, or the read loop would never see
    // the end of the output.
    close(fds[1]);
    std::string out;
    char buf[65536];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, n);
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading: a child with more output than the pipe holds would otherwise
    // block on writing while we block on its exit.
    if (rc == 0) waitpid(pid, &status, 0);
    return out;
}

std::string ntfs_mount_unavailable_reason() {
    if (geteuid() != 0) return "mounting NTFS images needs root";
    if (access("/dev/fuse", R_OK | W_OK) != 0) return "mounting NTFS images needs /dev/fuse";
    // The second look covers a PATH without /usr/sbin; the constructor adds that folder when it
    // formats.
    if (!on_path("mkntfs") && access("/usr/sbin/mkntfs", X_OK) != 0) {
        return "mkntfs is not installed (package ntfs-3g)";
    }
    if (!on_path("ntfs-3g")) return "ntfs-3g is not installed";
    return "";
}

std::string loop_mount_unavailable_reason() {
    if (geteuid() != 0) return "loop mounts need root";
    if (access("/dev/loop-control", R_OK | W_OK) != 0) return "loop mounts need /dev/loop-control";
    if (!on_path("mkfs.ext4") && access("/usr/sbin/mkfs.ext4", X_OK) != 0) {
        return "mkfs.ext4 is not installed";
    }
    return "";
}

std::string mount_unavailable_reason(const std::string& type) {
    return type == "ntfs" ? ntfs_mount_unavailable_reason() : loop_mount_unavailable_reason();
}

ScratchVolume::ScratchVolume(const std::string& dir, const std::string& type, uint64_t bytes,
                             std::vector<std::string> format_args)
    : type_(type), image_(dir + "/volume.img"), mount_point_(dir + "/mnt") {
    // An existing folder is fine, since a second object may reuse the image and mount folder of an
    // earlier one.
    if (::mkdir(mount_point_.c_str(), 0755) != 0 && errno != EEXIST) return;
    if (bytes == 0) {
        ok_ = ::access(image_.c_str(), R_OK | W_OK) == 0;
        return;
    }
    if (run_argv({"truncate", "-s", std::to_string(bytes), image_}) != 0) return;
    std::vector<std::string> argv;
    if (type == "ntfs") {
        argv = {"mkntfs", "-F", "-Q", "-q"};
    } else {
        argv = {"mkfs.ext4", "-q", "-F"};
    }
    argv.insert(argv.end(), format_args.begin(), format_args.end());
    argv.push_back(image_);
    // posix_spawnp searches the PATH of this process, so it is widened here for the formatting run
    // and put back afterwards.
    std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (saved_path + ":/usr/sbin:/sbin").c_str(), 1);
    ok_ = run_argv(argv) == 0;
    setenv("PATH", saved_path.c_str(), 1);
}

ScratchVolume::~ScratchVolume() { unmount(); }

bool ScratchVolume::mount(const std::string& options) {
    if (mounted_) return true;
    std::vector<std::string> argv;
    if (type_ == "ntfs") {
        // In the foreground, so that after unmounting we can wait for it to finish writing.
        argv = {"ntfs-3g", "-o", options.empty() ? "no_detach" : "no_detach," + options, image_,
                mount_point_};
        driver_pid_ = spawn_argv(argv);
        if (driver_pid_ < 0) return false;
        // Waits up to 2000 × 5 ms, about 10 seconds, for the mount to appear. A driver that exits
        // first has failed; the waitpid that notices this also reaps it, so its pid is forgotten.
        for (int i = 0; i < 2000 && !is_mount_point(mount_point_); ++i) {
            int status = 0;
            if (waitpid(driver_pid_, &status, WNOHANG) == driver_pid_) {
                driver_pid_ = -1;
                return false;
            }
            usleep(5000);
        }
        mounted_ = is_mount_point(mount_point_);
        return mounted_;
    } else {
        argv = {"mount", "-o", options.empty() ? "loop" : "loop," + options, image_, mount_point_};
    }
    mounted_ = run_argv(argv) == 0;
    return mounted_;
}

bool ScratchVolume::unmount() {
    if (!mounted_) return true;
    run_argv({"sync"});
    // A busy volume is detached lazily: it leaves the folder tree now and is released once its
    // last user is gone.
    if (run_argv({"umount", mount_point_}) != 0 && run_argv({"umount", "-l", mount_point_}) != 0) {
        return false;
    }
    mounted_ = false;
    // The driver writes its last data after the unmount, so the image is complete only when that
    // process has ended.
    if (driver_pid_ > 0) {
        int status = 0;
        waitpid(driver_pid_, &status, 0);
        driver_pid_ = -1;
    }
    return true;
}

}  // namespace tovimar::testing
