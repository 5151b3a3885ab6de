#include "preview/file_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/unique_fd.h"

namespace tovimar {
namespace {

FileStartFailure failure(FileStartFailure::Step step, int err) {
    return {step, std::system_category().message(err)};
}

}  // namespace

std::variant<FileStart, FileStartFailure> read_file_start(const std::string& path, size_t limit) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return failure(FileStartFailure::Step::Metadata, errno);
    if (!S_ISREG(st.st_mode)) return FileStart{};
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return failure(FileStartFailure::Step::Open, errno);
    if (::fstat(fd.get(), &st) != 0) return failure(FileStartFailure::Step::Metadata, errno);
    if (!S_ISREG(st.st_mode)) return FileStart{};

    FileStart start;
    start.size = static_cast<uint64_t>(st.st_size);
    start.bytes.resize(static_cast<size_t>(std::min<uint64_t>(limit, start.size)));
    size_t got = 0;
    while (got < start.bytes.size()) {
        const ssize_t n = ::pread(fd.get(), start.bytes.data() + got, start.bytes.size() - got,
                                  static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(FileStartFailure::Step::Read, errno);
        if (n == 0) break;  // the file shrank meanwhile
        got += static_cast<size_t>(n);
    }
    start.bytes.resize(got);
    return start;
}

}  // namespace tovimar
