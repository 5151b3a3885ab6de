/*
 * Looks for the picture in the cache first and goes to the network only when it is missing or
 * empty. A download lands in a `.part` file, which takes the final name once its checks have
 * passed.
 */
#include "settings/credit_avatars.h"

#include <filesystem>
#include <system_error>

namespace tovimar {
namespace {

constexpr uint64_t kAvatarMaxBytes = 256u << 10;

bool non_empty_file(const std::string& path) {
    std::error_code ec;
    // `file_size` answers a huge value on failure, which would pass `> 0`, hence the test of `ec`
    // last.
    return std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > 0 &&
           !ec;
}

}  // namespace

std::string credit_avatar_file(const Credit& credit, const std::string& cache_dir) {
    // Without a slash `find` gives `npos`, and the whole text names the file.
    const std::string_view path = credit_link_text(credit);
    return cache_dir + "/" + std::string(path.substr(0, path.find('/'))) + ".png";
}

std::optional<std::string> credit_avatar(const Credit& credit, const std::string& cache_dir,
                                         bool may_fetch, const CurlRunner& curl) {
    const std::string file = credit_avatar_file(credit, cache_dir);
    if (non_empty_file(file)) return file;
    if (!may_fetch || !is_https_url(credit.avatar)) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(cache_dir, ec);
    if (ec) return std::nullopt;
    // Written beside the picture and renamed once whole, so a cut transfer is never shown.
    const std::string part = file + ".part";
    Result<CurlReply> reply =
        curl(curl_download_args(part, std::string(credit.avatar), kAvatarMaxBytes, CurlLimits{}));
    // A failed size query fails here too, as its huge result exceeds the limit.
    bool good = reply && !curl_failure(*reply, CurlUse::download) && non_empty_file(part) &&
                std::filesystem::file_size(part, ec) <= kAvatarMaxBytes;
    if (good) {
        std::filesystem::rename(part, file, ec);
        good = !ec;
    }
    // `good` is already settled, so an error of this removal changes nothing.
    if (!good) std::filesystem::remove(part, ec);
    return good ? std::optional<std::string>(file) : std::nullopt;
}

}  // namespace tovimar
