#pragma once
// Bounded reads from the start of a file that may turn out to be anything. A FIFO, socket or
// device is never read from (it could block forever or never end): it reads as empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "platform/unique_fd.h"

namespace tovimar {

struct FileStart {
    std::string bytes;  // at most the limit asked for
    uint64_t size = 0;  // as the file system reports it; 0 for anything but a regular file
};

struct FileStartFailure {
    enum class Step { Metadata, Open, Read } step;
    std::string system_text;
};

// An open regular file; `fd` stays invalid when the path names anything else.
struct RegularFile {
    UniqueFd fd;
    uint64_t size = 0;
};

// stat first, then open O_NONBLOCK and fstat again, so a name swapped for a FIFO in between is
// still caught without blocking.
std::variant<RegularFile, FileStartFailure> open_regular_file(const std::string& path);

// Up to `limit` bytes from `offset`; fewer when the file ends first.
std::variant<std::string, FileStartFailure> read_at(int fd, uint64_t offset, size_t limit);

std::variant<FileStart, FileStartFailure> read_file_start(const std::string& path, size_t limit);

}  // namespace tovimar
