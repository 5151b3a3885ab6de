/*
 * Writes text to a path, creating its folder first, and writes straight into an existing pipe or
 * device instead of going through atomic_write.
 */
#include "ops/chooser_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/translation.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {

namespace {

Status write_in_place(const std::string& path, std::string_view content) {
    // With O_NONBLOCK, opening a named pipe that has no reader fails at once instead of waiting.
    // The flag is cleared afterwards so that a full pipe makes write wait rather than fail with
    // EAGAIN.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return os_error(errno, "open", path);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) (void)::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    while (!content.empty()) {
        const ssize_t n = ::write(fd.get(), content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return os_error(errno, "write", path);
        // write may take only part of the text; the loop goes on with the rest.
        content.remove_prefix(size_t(n));
    }
    return {};
}

}  // namespace

Status write_chooser_file(const std::string& path, std::string_view content,
                          std::string_view write_failure) {
    if (const std::optional<std::string> folder = PathRules::parent(path)) {
        if (Status made = create_dirs(*folder); !made) {
            return Error{tr_named("create dir failed: {e}", {{"e", made.error().message}})};
        }
    }
    struct stat st {};
    // A path that does not exist yet is no stream and takes the atomic route.
    const bool stream = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    Status written = stream ? write_in_place(path, content) : atomic_write(path, content);
    if (!written) return Error{tr_named(write_failure, {{"e", written.error().message}})};
    return {};
}

}  // namespace tovimar
