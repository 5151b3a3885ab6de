/*
 * Reads the head of a path without getting stuck on special files. open_regular_file vets the path
 * and yields a descriptor, read_at fills a buffer from it, and read_file_start chains the two from
 * offset 0. A failure carries the step that broke and the system's text for errno, while a path
 * that is not a regular file comes out as an empty success.
 */
#include "preview/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace tovimar {
namespace {

FileStartFailure failure(FileStartFailure::Step step, int err) {
    return {step, std::system_category().message(err)};
}

}  // namespace

std::variant<RegularFile, FileStartFailure> open_regular_file(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failure(FileStartFailure::Step::Metadata, errno);
    if (!S_ISREG(st.st_mode)) return RegularFile{};
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return failure(FileStartFailure::Step::Open, errno);
    if (::fstat(fd.get(), &st) != 0) return failure(FileStartFailure::Step::Metadata, errno);
    if (!S_ISREG(st.st_mode)) return RegularFile{};
    // The size comes from the fstat, so it describes the opened file and not what the name stood
    // for before.
    return RegularFile{std::move(fd), static_cast<uint64_t>(st.st_size)};
}

std::variant<std::string, FileStartFailure> read_at(int fd, uint64_t offset, size_t limit) {
    std::string bytes(limit, '\0');
    size_t got = 0;
    // pread may deliver less than asked, so the loop goes on from `got` until the buffer is full
    // or the file ends.
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got,
                                  static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(FileStartFailure::Step::Read, errno);
        if (n == 0) break;  // the file ended or shrank meanwhile
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

std::variant<FileStart, FileStartFailure> read_file_start(const std::string& path, size_t limit) {
    auto opened = open_regular_file(path);
    if (auto* failed = std::get_if<FileStartFailure>(&opened)) return std::move(*failed);
    RegularFile& file = std::get<RegularFile>(opened);
    if (!file.fd.valid()) return FileStart{};
    // The limit is clamped before the buffer is allocated: a 10-byte file with a limit of 65536
    // takes 10 bytes.
    auto bytes = read_at(file.fd.get(), 0, static_cast<size_t>(std::min<uint64_t>(limit, file.size)));
    if (auto* failed = std::get_if<FileStartFailure>(&bytes)) return std::move(*failed);
    return FileStart{std::move(std::get<std::string>(bytes)), file.size};
}

}  // namespace tovimar
