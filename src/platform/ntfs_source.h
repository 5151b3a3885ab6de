#pragma once
// Raw byte access to the storage behind an NTFS volume: its block device or image file, read
// with pread into the caller's buffer, and the mount's "$MFT" file when the driver shows it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tovimar {

class VolumeSource {
public:
    // Opens a block device or regular file read-only with the sequential-read hint.
    // Failure: "cannot open volume {path}" with the errno.
    static Result<VolumeSource> open(const std::string& path);

    // Bytes of the device or file (0 for other kinds).
    uint64_t size() const { return size_; }
    const std::string& path() const { return path_; }

    // One pread at `offset` (interrupted calls retried); 0 bytes at the end.
    Result<size_t> read_at(uint64_t offset, std::span<uint8_t> into) const;

private:
    VolumeSource(UniqueFd fd, uint64_t size, std::string path)
        : fd_(std::move(fd)), size_(size), path_(std::move(path)) {}
    UniqueFd fd_;
    uint64_t size_ = 0;
    std::string path_;
};

// "<mount point>/$MFT", the file-table file that ntfs-3g shows with `show_sys_files`.
std::string mft_file_path(const std::string& mount_point);

// File-system types that may hold NTFS: ntfs3, ntfs, fuseblk, and fuse with an absolute source.
bool may_be_ntfs_mount(const std::string& fstype, const std::string& source);

// The first sector of `source` carries the NTFS OEM id "NTFS    ".
bool has_ntfs_boot_sector(const std::string& source);

}  // namespace tovimar
