#include "app/dds_drop.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/data_paths.h"
#include "data/utf8.h"
#include "platform/elevation.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/unique_fd.h"

namespace tovimar {
namespace {

constexpr std::string_view drop_extension = ".ping";

// The content of a drop file we may act on; none for links, other kinds of file, other users'
// files and oversized ones.
std::optional<std::string> read_own_drop_file(const std::string& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_uid != ::geteuid() && st.st_uid != invoking_user_id()) return std::nullopt;
    if (st.st_size > static_cast<off_t>(dds_drop_file_limit)) return std::nullopt;
    std::string content(dds_drop_file_limit + 1, '\0');
    size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t n = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > dds_drop_file_limit) return std::nullopt;  // grew since fstat
    content.resize(filled);
    return content;
}

std::vector<std::string> drop_file_names(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.size() > drop_extension.size() && name.ends_with(drop_extension)) {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string ensure_dds_drop_dir() {
    const std::string folder = dds_drop_dir();
    (void)create_dirs(folder, 0700);
    return folder;
}

Status write_dds_drop_file(const std::string& folder, const std::string& kind,
                           const std::string& path) {
    if (kind.empty() || kind == "." || kind == ".." ||
        kind.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return Error{"not a drop file name: " + kind};
    }
    return atomic_write(PathRules::join(folder, kind + std::string(drop_extension)), path);
}

std::optional<DdsEvent> drop_file_event(std::string_view file_name, std::string_view content) {
    if (content.starts_with('{')) return parse_dds_message(content);
    std::string_view stem = file_name;
    if (stem.ends_with(drop_extension)) stem.remove_suffix(drop_extension.size());
    std::string kind(stem.substr(0, stem.find('-')));
    if (kind.empty()) kind = "ping";
    return DdsEvent{std::move(kind), std::string(trim_white_space(content))};
}

std::vector<DdsEvent> take_dds_drop_files(const std::string& folder) {
    std::vector<DdsEvent> events;
    for (const std::string& name : drop_file_names(folder)) {
        const std::string path = PathRules::join(folder, name);
        if (const std::optional<std::string> content = read_own_drop_file(path)) {
            if (std::optional<DdsEvent> event = drop_file_event(name, *content)) {
                events.push_back(std::move(*event));
            }
        }
        (void)::unlink(path.c_str());
    }
    return events;
}

}  // namespace tovimar
