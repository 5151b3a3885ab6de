#pragma once
// The bodies of a remote pane's jobs: each runs its remote operations one after another on its
// worker and gives one result. Several items are all tried; failures are gathered as
// "{item}: {error}" entries joined by "; ".

#include <string>
#include <string_view>
#include <vector>

#include "remote/remote_target.h"

namespace tovimar {

inline constexpr std::string_view kRemoteNewFolderName = "New folder";

// One item of a remote deletion, as it was listed.
struct RemoteItem {
    std::string path;
    bool is_dir = false;
    bool operator==(const RemoteItem&) const = default;
};

// "mkdir -p" of "New folder" in the target's folder.
RemoteOpResult remote_job_new_folder(const RemoteTarget& target);

// Each local file into `remote_folder` under its own name.
RemoteOpResult remote_job_upload(const RemoteTarget& target,
                                 const std::vector<std::string>& local_paths,
                                 std::string_view remote_folder);

RemoteOpResult remote_job_rename(const RemoteTarget& target, std::string_view remote_path,
                                 std::string_view new_name);

// Folders with everything in them; there is no remote recycle bin.
RemoteOpResult remote_job_delete(const RemoteTarget& target, const std::vector<RemoteItem>& items);

// Each remote file into the local folder (numbered when its name is taken); the errors, empty
// when every file arrived.
std::vector<std::string> remote_job_download(const RemoteTarget& target,
                                             const std::vector<std::string>& remote_paths,
                                             const std::string& folder);

}  // namespace tovimar
