#include "platform/owners.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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
        auto name = lookup(id);
        std::lock_guard lock(mutex_);
        names_[id] = name;
        return name;
    }

private:
    std::mutex mutex_;
    std::map<Id, std::optional<std::string>> names_;
};

size_t lookup_buffer_size(int which) {
    const long size = ::sysconf(which);
    return size > 0 ? static_cast<size_t>(size) : 16384;
}

std::optional<std::string> ask_user(uid_t uid) {
    std::vector<char> buffer(lookup_buffer_size(_SC_GETPW_R_SIZE_MAX));
    passwd entry{};
    passwd* result = nullptr;
    while (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (result == nullptr) return std::nullopt;
    return std::string(result->pw_name);
}

std::optional<std::string> ask_group(gid_t gid) {
    std::vector<char> buffer(lookup_buffer_size(_SC_GETGR_R_SIZE_MAX));
    group entry{};
    group* result = nullptr;
    while (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    if (result == nullptr) return std::nullopt;
    return std::string(result->gr_name);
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
