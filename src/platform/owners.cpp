/*
 * Turns numeric ids into names and a mode into its ten-character text. `user_name` and
 * `group_name` each own one process-wide `NameCache`, which calls `ask_user` or `ask_group` on a
 * miss; both of these go through `ask_name`, which handles the buffer the system calls need.
 * `mode_string` stands apart and holds no state.
 */
#include "platform/owners.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace tovimar {
namespace {

// Lookups may ask the network (LDAP, NIS), so each id is asked once per process.
template <typename Id>
class NameCache {
public:
    template <typename Lookup>
    std::optional<std::string> get(Id id, Lookup lookup) {
        {
            std::lock_guard lock(mutex_);
            if (const auto found = names_.find(id); found != names_.end()) return found->second;
        }
        // Asked without the lock, so a slow lookup does not hold up callers of known ids. Two
        // threads may ask for one id at once; the later answer stays.
        auto name = lookup(id);
        std::lock_guard lock(mutex_);
        // None is stored too, so an id without a name is not asked again.
        names_[id] = name;
        return name;
    }

private:
    std::mutex mutex_;
    std::map<Id, std::optional<std::string>> names_;
};

// getpwuid_r and getgrgid_r share one shape: retry with a larger buffer on ERANGE.
template <typename Entry, typename Id, typename Lookup>
std::optional<std::string> ask_name(Id id, int size_key, Lookup lookup, char* Entry::*name) {
    const long hint = ::sysconf(size_key);
    std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
    Entry entry{};
    Entry* result = nullptr;
    // A 16384-byte buffer doubles up to 1048576, where the last try is made.
    while (lookup(id, &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (result == nullptr) return std::nullopt;
    // The name points into `buffer`, which ends with this call, hence the copy.
    return std::string(result->*name);
}

std::optional<std::string> ask_user(uid_t uid) {
    return ask_name<passwd>(uid, _SC_GETPW_R_SIZE_MAX, ::getpwuid_r, &passwd::pw_name);
}

std::optional<std::string> ask_group(gid_t gid) {
    return ask_name<group>(gid, _SC_GETGR_R_SIZE_MAX, ::getgrgid_r, &group::gr_name);
}

}  // namespace

std::optional<std::string> user_name(uid_t uid) {
    static NameCache<uid_t> cache;
    return cache.get(uid, ask_user);
}

std::optional<std::string> group_name(gid_t gid) {
    static NameCache<gid_t> cache;
    return cache.get(gid, ask_group);
}

std::string mode_string(mode_t mode) {
    char type = '-';
    if (S_ISDIR(mode))
        type = 'd';
    else if (S_ISLNK(mode))
        type = 'l';
    else if (S_ISCHR(mode))
        type = 'c';
    else if (S_ISBLK(mode))
        type = 'b';
    else if (S_ISFIFO(mode))
        type = 'p';
    else if (S_ISSOCK(mode))
        type = 's';
    // A special bit takes the place of x: mode 04755 of a regular file gives "-rwsr-xr-x", and
    // 04644, without x, gives "-rwSr--r--".
    const auto exec_bit = [](bool x, bool special, char set) {
        if (special) return x ? set : static_cast<char>(set - 'a' + 'A');
        return x ? 'x' : '-';
    };
    std::string text(1, type);
    text += (mode & S_IRUSR) ? 'r' : '-';
    text += (mode & S_IWUSR) ? 'w' : '-';
    text += exec_bit(mode & S_IXUSR, mode & S_ISUID, 's');
    text += (mode & S_IRGRP) ? 'r' : '-';
    text += (mode & S_IWGRP) ? 'w' : '-';
    text += exec_bit(mode & S_IXGRP, mode & S_ISGID, 's');
    text += (mode & S_IROTH) ? 'r' : '-';
    text += (mode & S_IWOTH) ? 'w' : '-';
    text += exec_bit(mode & S_IXOTH, mode & S_ISVTX, 't');
    return text;
}

}  // namespace tovimar
