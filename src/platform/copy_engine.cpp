#include "platform/copy_engine.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <vector>

#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

std::string temp_target_name(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const std::string folder = PathRules::parent(target).value_or(".");
    return PathRules::join(
        folder, ".tovimar-copy-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Data of `in` into `out`: a reflink when the file system can, else copy_file_range, else
// read/write in 1 MiB blocks.
Status copy_file_data(int in, int out, const std::string& source) {
    if (::ioctl(out, FICLONE, in) == 0) return {};
    bool use_range = true;
    for (;;) {
        if (use_range) {
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1u << 30, 0);
            if (n > 0) continue;
            if (n == 0) return {};
            if (errno == EINTR) continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                return os_error(errno, "copy", source);
            }
            use_range = false;
        }
        std::vector<char> buffer(1u << 20);
        for (;;) {
            const ssize_t n = ::read(in, buffer.data(), buffer.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                return os_error(errno, "read", source);
            }
            if (n == 0) return {};
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = ::write(out, buffer.data() + done, static_cast<size_t>(n - done));
                if (w < 0) {
                    if (errno == EINTR) continue;
                    return os_error(errno, "write", source);
                }
                done += w;
            }
        }
    }
}

Status copy_regular_file(const std::string& source, const struct stat& st,
                         const std::string& temp) {
    UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!in.valid()) return os_error(errno, "open", source);
    struct stat opened {};
    if (::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino) {
        return Error{"source changed while copying (" + source + ")", EAGAIN};
    }
    UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.valid()) return os_error(errno, "create", temp);
    if (Status copied = copy_file_data(in.get(), out.get(), source); !copied) return copied;
    ::fchmod(out.get(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out.get(), times);
    if (::close(out.release()) != 0) return os_error(errno, "close", temp);
    return {};
}

Status make_entry_at(const std::string& source, const struct stat& st, const std::string& temp) {
    if (S_ISREG(st.st_mode)) return copy_regular_file(source, st, temp);
    if (S_ISLNK(st.st_mode)) {
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(source.c_str(), link.data(), link.size());
        if (n < 0) return os_error(errno, "read link", source);
        link.resize(static_cast<size_t>(n));
        if (::symlink(link.c_str(), temp.c_str()) != 0) return os_error(errno, "create link", temp);
        return {};
    }
    if (S_ISFIFO(st.st_mode)) {
        if (::mkfifo(temp.c_str(), st.st_mode & 07777) != 0) {
            return os_error(errno, "create fifo", temp);
        }
        return {};
    }
    return Error{"cannot copy a socket or device (" + source + ")", ENOTSUP};
}

}  // namespace

Status copy_entry_replacing(const std::string& source, const std::string& target) {
    struct stat st {};
    if (::lstat(source.c_str(), &st) != 0) return os_error(errno, "stat", source);
    if (S_ISDIR(st.st_mode)) return Error{"is a folder (" + source + ")", EISDIR};
    const std::string temp = temp_target_name(target);
    Status made = make_entry_at(source, st, temp);
    if (made && ::rename(temp.c_str(), target.c_str()) != 0) {
        made = os_error(errno, "rename", target);
    }
    if (!made) ::unlink(temp.c_str());
    return made;
}

Status copy_dir_recursive(const std::string& source, const std::string& target) {
    if (Status made = create_dirs(target); !made) return made;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(source.c_str()), ::closedir);
    if (!dir) return os_error(errno, "list folder", source);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            if (errno != 0) return os_error(errno, "list folder", source);
            return {};
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string from = PathRules::join(source, name);
        const std::string to = PathRules::join(target, name);
        struct stat st {};
        if (::lstat(from.c_str(), &st) != 0) return os_error(errno, "stat", from);
        Status copied =
            S_ISDIR(st.st_mode) ? copy_dir_recursive(from, to) : copy_entry_replacing(from, to);
        if (!copied) return copied;
    }
}

}  // namespace tovimar
