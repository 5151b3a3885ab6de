#pragma once
// The credits' avatar pictures: fetched once into a cache folder (Data/cache/avatars) and read
// from there ever after. Fetching runs curl: never on the UI thread.

#include <optional>
#include <string>

#include "app/update_curl.h"
#include "settings/about_rules.h"

namespace tovimar {

// "{cache_dir}/{owner}.png", the owner being the repository address's first part, so credits of
// one owner share a picture.
std::string credit_avatar_file(const Credit& credit, const std::string& cache_dir);

// The cached picture when there is one; else, with `may_fetch`, it is fetched from the credit's
// avatar address (https only, at most 256 KiB) and kept. None when it cannot be had; a failed
// fetch leaves no file behind.
std::optional<std::string> credit_avatar(const Credit& credit, const std::string& cache_dir,
                                         bool may_fetch, const CurlRunner& curl);

}  // namespace tovimar
