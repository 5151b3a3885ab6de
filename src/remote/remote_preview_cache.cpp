#include "remote/remote_preview_cache.h"

#include <cstdio>

#include "data/data_paths.h"
#include "data/sip_hash.h"
#include "data/translation.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "remote/scp_transfer.h"

namespace tovimar {
namespace {

void append_le(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

std::string preview_name(std::string_view remote_path) {
    while (remote_path.ends_with('/')) remote_path.remove_suffix(1);
    const size_t slash = remote_path.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? remote_path : remote_path.substr(slash + 1);
    return name.empty() || name == "." || name == ".." ? "preview.bin" : std::string(name);
}

}  // namespace

std::string remote_preview_cache_key(const RemoteTarget& target, std::string_view remote_path,
                                     uint64_t size, std::string_view modified) {
    std::string message = target.user + "@" + target.host + '\xff';
    append_le(message, target.port, 2);
    message.append(remote_path);
    message += '\xff';
    append_le(message, size, 8);
    message.append(modified);
    message += '\xff';
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(sip_hash_13(message)));
    return key;
}

std::string remote_preview_cache_key_path(const RemoteTarget& target, std::string_view remote_path,
                                          uint64_t size, std::string_view modified) {
    return PathRules::join(data_cache_path("remote-preview"),
                           remote_preview_cache_key(target, remote_path, size, modified));
}

RemotePreviewFile remote_preview_cache_file(const RemoteTarget& target,
                                            std::string_view remote_path, uint64_t size,
                                            std::string_view modified) {
    RemotePreviewFile file;
    file.path = PathRules::join(remote_preview_cache_key_path(target, remote_path, size, modified),
                                preview_name(remote_path));
    file.exists = path_exists_no_follow(file.path);
    return file;
}

Result<std::string> remote_job_preview(const RemoteTarget& target, std::string_view remote_path,
                                       uint64_t size, std::string_view modified) {
    const RemotePreviewFile cached = remote_preview_cache_file(target, remote_path, size, modified);
    if (cached.exists) return cached.path;
    if (size > remote_preview_size_limit) {
        return Error{tr_positional("file too large ({} MB > {} MB); download it locally to preview",
                                   {std::to_string(size / 1'048'576), "256"})};
    }
    const std::string folder = remote_preview_cache_key_path(target, remote_path, size, modified);
    if (Status made = create_dirs(folder); !made) {
        return Error{tr_named("cannot create preview cache: {e}", {{"e", made.error().message}})};
    }
    Status downloaded = scp_download(target, remote_path, cached.path);
    // Another preview of the same version may have finished first.
    if (path_exists_no_follow(cached.path)) return cached.path;
    if (!downloaded) return downloaded.error();
    return Error{tr("cached file not found after download")};
}

}  // namespace tovimar
