/*
 * Reads raw bytes of a volume and offers cheap tests for whether a mount may hold NTFS.
 * `VolumeSource::open` settles the kind and size once, `read_at` then reads by absolute offset
 * without moving a shared file position, and `has_ntfs_boot_sector` uses both to check a single
 * sector.
 */
#include "platform/ntfs_source.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace tovimar {

Result<VolumeSource> VolumeSource::open(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return Error{"cannot open volume " + path, errno};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return Error{"cannot open volume " + path, errno};
    uint64_t size = 0;
    if (S_ISREG(st.st_mode)) {
        size = static_cast<uint64_t>(st.st_size);
    } else if (S_ISBLK(st.st_mode)) {
        // A device that does not report its size still opens, with size 0.
        if (::ioctl(fd.get(), BLKGETSIZE64, &size) != 0) size = 0;
    } else {
        return Error{"cannot open volume " + path, EINVAL};
    }
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return VolumeSource(std::move(fd), size, path);
}

Result<size_t> VolumeSource::read_at(uint64_t offset, std::span<uint8_t> into) const {
    // `off_t` is signed, so a larger offset would turn negative; it is answered like the end of
    // the data.
    if (offset > static_cast<uint64_t>(INT64_MAX)) return size_t{0};
    for (;;) {
        ssize_t n = ::pread(fd_.get(), into.data(), into.size(), static_cast<off_t>(offset));
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) return os_error(errno, "read failed", path_);
    }
}

std::string mft_file_path(const std::string& mount_point) {
    if (!mount_point.empty() && mount_point.back() == '/') return mount_point + "$MFT";
    return mount_point + "/$MFT";
}

bool may_be_ntfs_mount(const std::string& fstype, const std::string& source) {
    // Other drivers use fuseblk too, so true means no more than a candidate.
    if (fstype == "ntfs3" || fstype == "ntfs" || fstype == "fuseblk") return true;
    return fstype == "fuse" && !source.empty() && source.front() == '/';
}

bool has_ntfs_boot_sector(const std::string& source) {
    auto volume = VolumeSource::open(source);
    if (!volume) return false;
    std::array<uint8_t, 512> sector{};
    auto got = volume->read_at(0, sector);
    // The id fills bytes 3 to 10, so 11 bytes suffice; a shorter or failed read gives false.
    return got && *got >= 11 && std::memcmp(sector.data() + 3, "NTFS    ", 8) == 0;
}

}  // namespace tovimar
