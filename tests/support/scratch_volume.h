#pragma once
// Real file-system images for tests: NTFS made with mkntfs and mounted through ntfs-3g, ext4
// mounted on a loop device. Mounting needs root and /dev/fuse; tests skip with the reason.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tovimar::testing {

// Starts a program with its output discarded; its pid, or -1 when it cannot start.
pid_t spawn_argv(const std::vector<std::string>& argv);

// Runs a program with its output discarded; its exit code, or -1 when it cannot start.
int run_argv(const std::vector<std::string>& argv);

// Runs a program and returns what it wrote to stdout ("" when it cannot start).
std::string capture_argv(const std::vector<std::string>& argv);

// Why NTFS images cannot be mounted here ("" when they can).
std::string ntfs_mount_unavailable_reason();
// Why ext4 loop images cannot be mounted here ("" when they can).
std::string loop_mount_unavailable_reason();

// Why a volume of `type` ("ntfs" or "ext4") cannot be mounted here ("" when it can).
std::string mount_unavailable_reason(const std::string& type);

// An image file and the folder it mounts on; unmounted (lazily if busy) when dropped.
class ScratchVolume {
public:
    // Creates `dir`/volume.img of `bytes` and formats it ("ntfs" or "ext4"); extra format
    // arguments go before the image path. With `bytes` 0 an image made before is reused.
    // ok() tells whether it worked.
    ScratchVolume(const std::string& dir, const std::string& type, uint64_t bytes,
                  std::vector<std::string> format_args = {});
    ~ScratchVolume();
    ScratchVolume(const ScratchVolume&) = delete;
    ScratchVolume& operator=(const ScratchVolume&) = delete;

    bool ok() const { return ok_; }
    const std::string& image() const { return image_; }
    const std::string& mount_point() const { return mount_point_; }

    // ntfs-3g (with extra `-o` options) or a loop mount; true when mounted.
    bool mount(const std::string& options = "");
    bool unmount();
    bool mounted() const { return mounted_; }

private:
    std::string type_;
    std::string image_;
    std::string mount_point_;
    bool ok_ = false;
    bool mounted_ = false;
    int driver_pid_ = -1;  // the ntfs-3g process, waited for after unmounting
};

}  // namespace tovimar::testing
