#include "remote/remote_pane_jobs.h"

#include "data/plural_words.h"
#include "data/translation.h"
#include "data/utf8.h"
#include "remote/remote_ops.h"
#include "remote/scp_transfer.h"

namespace tovimar {
namespace {

void add_error(std::string& errors, std::string_view item, const std::string& error) {
    if (!errors.empty()) errors += "; ";
    errors += to_valid_utf8(item);
    errors += ": ";
    errors += error;
}

RemoteOpResult done_or_failed(const Status& status, std::string message) {
    if (!status) return RemoteOpFailure{status.error().message};
    return RemoteOpSuccess{std::move(message)};
}

}  // namespace

RemoteOpResult remote_job_new_folder(const RemoteTarget& target) {
    return done_or_failed(remote_mkdir(target, kRemoteNewFolderName),
                          "created remote directory " + std::string(kRemoteNewFolderName));
}

RemoteOpResult remote_job_upload(const RemoteTarget& target,
                                 const std::vector<std::string>& local_paths,
                                 std::string_view remote_folder) {
    std::string errors;
    for (const std::string& path : local_paths) {
        const Result<std::string> sent = scp_upload(target, path, remote_folder);
        if (!sent) add_error(errors, path, sent.error().message);
    }
    if (!errors.empty()) return RemoteOpFailure{std::move(errors)};
    return RemoteOpSuccess{tr_count(local_paths.size(), "uploaded {n} item to remote",
                                    "uploaded {n} items to remote")};
}

RemoteOpResult remote_job_rename(const RemoteTarget& target, std::string_view remote_path,
                                 std::string_view new_name) {
    return done_or_failed(remote_rename(target, remote_path, new_name),
                          tr_named("renamed -> {to}", {{"to", to_valid_utf8(new_name)}}));
}

RemoteOpResult remote_job_delete(const RemoteTarget& target, const std::vector<RemoteItem>& items) {
    std::string errors;
    for (const RemoteItem& item : items) {
        const Status removed = item.is_dir ? remote_delete_dir(target, item.path)
                                           : remote_delete_file(target, item.path);
        if (!removed) add_error(errors, item.path, removed.error().message);
    }
    if (!errors.empty()) return RemoteOpFailure{std::move(errors)};
    return RemoteOpSuccess{
        tr_count(items.size(), "permanently deleted {n} remote item (no remote recycle bin)",
                 "permanently deleted {n} remote items (no remote recycle bin)")};
}

std::vector<std::string> remote_job_download(const RemoteTarget& target,
                                             const std::vector<std::string>& remote_paths,
                                             const std::string& folder) {
    std::vector<std::string> errors;
    for (const std::string& path : remote_paths) {
        const Result<std::string> got = scp_download_to_folder(target, path, folder);
        if (!got) errors.push_back(to_valid_utf8(path) + ": " + got.error().message);
    }
    return errors;
}

}  // namespace tovimar
