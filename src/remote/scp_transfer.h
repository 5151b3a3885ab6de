#pragma once
// Single files between the server and the local disk with scp. Nothing is replaced: a download
// lands in a ".part" file first and is then renamed onto a free name; an upload lands under a
// hidden temporary name on the server and is then linked onto its name only when that is free.

#include <string>
#include <string_view>

#include "platform/result.h"
#include "remote/remote_target.h"

namespace tovimar {

// Uploads the local file into `remote_folder` under its own name; gives the remote path. A taken
// name fails "target already exists: {}".
Result<std::string> scp_upload(const RemoteTarget& target, const std::string& local_path,
                               std::string_view remote_folder);

// Downloads `remote_path` to `local_path`, which must not exist yet.
Status scp_download(const RemoteTarget& target, std::string_view remote_path,
                    const std::string& local_path);

// Downloads `remote_path` into `folder` under its own name, or the first free "{stem} ({n}){ext}"
// (n up to 9999); gives the local path written.
Result<std::string> scp_download_to_folder(const RemoteTarget& target, std::string_view remote_path,
                                           const std::string& folder);

// "report (2).pdf" for ("report.pdf", 2); a name without a stem counts as "file".
std::string numbered_file_name(std::string_view name, int number);

}  // namespace tovimar
