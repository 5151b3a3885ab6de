/*
 * Turns program bytes linked into the executable into files that can be run. The name selects the
 * bytes, their hash becomes part of the file name, and the file is written only if an exact copy
 * is not already there. Paths that worked are remembered for the life of the process, under a lock
 * that also covers the writing.
 */
#include "search/stored_tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "data/data_paths.h"
#include "data/sip_hash.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

#ifdef TOVIMAR_EMBED_TOOLS
// Each pair marks the first byte and the byte past the last, so the size is their difference and
// no terminator is needed.
extern "C" const char tovimar_stored_fd[];
extern "C" const char tovimar_stored_fd_end[];
extern "C" const char tovimar_stored_rg[];
extern "C" const char tovimar_stored_rg_end[];
#endif

namespace tovimar {
namespace {

// Reads the file only as far as it matches `bytes`.
bool holds_exactly(const std::string& path, std::string_view bytes) {
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat st {};
    // Size and mode are compared before reading, so a mismatch costs no read. A link at this path
    // is not followed and a mode other than 0755 does not match; both lead to a rewrite.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) != bytes.size() || (st.st_mode & 0777) != 0755) {
        return false;
    }
    std::string chunk(64 * 1024, '\0');
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::read(fd.get(), chunk.data(), chunk.size());
        // A file that shrinks meanwhile ends with n at 0, and one that grows yields a chunk longer
        // than the rest of `bytes`; both count as different.
        if (n <= 0 || bytes.substr(at, static_cast<size_t>(n)) != std::string_view(chunk.data(), n)) {
            return false;
        }
        at += static_cast<size_t>(n);
    }
    return true;
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A write may take only part of the bytes or be interrupted by a signal, so the loop goes
        // on with what is left.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string hex16(uint64_t value) {
    // Sixteen digits and the terminator. Zero padding keeps the length fixed: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::optional<std::string_view> stored_tool_bytes(std::string_view name) {
#ifdef TOVIMAR_EMBED_TOOLS
    if (name == "fd") {
        return std::string_view(tovimar_stored_fd, tovimar_stored_fd_end - tovimar_stored_fd);
    }
    if (name == "rg") {
        return std::string_view(tovimar_stored_rg, tovimar_stored_rg_end - tovimar_stored_rg);
    }
#else
    (void)name;
#endif
    return std::nullopt;
}

std::optional<std::string> write_stored_tool(const std::string& folder, const std::string& file_name,
                                             std::string_view bytes) {
    const std::string path = PathRules::join(folder, file_name);
    if (holds_exactly(path, bytes)) return path;
    if (!create_dirs(folder)) return std::nullopt;
    // The process id keeps two processes from writing the same part file, and staying in the same
    // folder lets the rename replace the target in one step.
    const std::string part = path + "-" + std::to_string(::getpid()) + ".part";
    {
        const UniqueFd fd(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                                 0755));
        // The mode given to open is reduced by the umask, for example to 0700 under 077, and such
        // a copy would fail the 0755 comparison on every later start.
        const bool written = fd.valid() && ::fchmod(fd.get(), 0755) == 0 && write_all(fd.get(), bytes);
        if (!written) {
            ::unlink(part.c_str());
            return std::nullopt;
        }
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        ::unlink(part.c_str());
        // Another process may have written the same copy meanwhile.
        if (!holds_exactly(path, bytes)) return std::nullopt;
    }
    return path;
}

std::optional<std::string> materialize_stored_tool(std::string_view name) {
    const std::optional<std::string_view> bytes = stored_tool_bytes(name);
    if (!bytes) return std::nullopt;
    static std::mutex mutex;
    static std::map<std::string, std::string, std::less<>> written;
    // Held during the write as well: threads of one process would use the same part file name, and
    // a second caller waits and then finds the recorded path.
    std::lock_guard lock(mutex);
    if (const auto known = written.find(name); known != written.end()) return known->second;
    const std::string folder = PathRules::join(PathRules::join(data_dir(), "runtime"), "search-tools");
    // Different bytes get a different file name, so a build with another tool does not overwrite a
    // copy that may be running.
    const std::optional<std::string> path =
        write_stored_tool(folder, std::string(name) + "-" + hex16(sip_hash_13(*bytes)), *bytes);
    // A failure is not recorded, so the next call tries again.
    if (path) written.emplace(std::string(name), *path);
    return path;
}

}  // namespace tovimar
