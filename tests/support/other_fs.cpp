/*
 * Supplies what tests of moves need from the system: a folder on a second file system, recognised
 * by its device number, and a socket file.
 */
#include "support/other_fs.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace tovimar::testing {

std::unique_ptr<TempDir> temp_dir_on_other_fs(const std::string& here, std::string& why) {
    struct stat a {
    }, b{};
    if (::stat("/dev/shm", &b) != 0 || !S_ISDIR(b.st_mode)) {
        why = "no /dev/shm to move across file systems";
        return nullptr;
    }
    if (::stat(here.c_str(), &a) != 0 || a.st_dev == b.st_dev) {
        why = "the temp folder and /dev/shm share a file system";
        return nullptr;
    }
    return std::make_unique<TempDir>("/dev/shm");
}

bool make_socket_file(const std::string& path) {
    sockaddr_un address{};
    // The path's closing NUL must fit too, so on Linux, where sun_path has 108 bytes, 107 is the
    // longest path accepted.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // bind() is what creates the file, and it fails if the path already exists. Closing the
    // descriptor leaves the file in place.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

}  // namespace tovimar::testing
