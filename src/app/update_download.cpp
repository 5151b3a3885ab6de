/*
 * Downloads a release's program, checks it against the feed's data and removes it again on
 * failure; the README is brought up to date along the same lines. The caller picks a work folder
 * with `make_update_work_dir` first and passes paths inside it. `download_verified_update` reports
 * its failure to the caller, while `sync_release_readme` only logs one, so a README problem cannot
 * spoil an update. All requests go through the runner in `UpdateNet`.
 */
#include "app/update_download.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/update_feed.h"
#include "data/app_log.h"
#include "data/data_paths.h"
#include "data/translation.h"
#include "data/unicode_case.h"
#include "platform/paths.h"
#include "platform/sha256.h"

namespace tovimar {
namespace {

std::optional<uint64_t> file_size(const std::string& path) {
    struct stat st {};
    // A link, folder or device at the path counts as no file, because `lstat` does not follow
    // links.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

bool make_dirs(const std::string& path) {
    std::error_code ec;
    // The error code is set aside because the test below decides: a folder that was already there
    // is fine, while a file or a link in its place is not.
    std::filesystem::create_directories(path, ec);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The checksum file's first word, or why there is none.
Result<std::string> published_checksum(const std::string& url, const UpdateNet& net) {
    if (!is_https_url(url)) return Error{not_https_text(url, CurlUse::download)};
    Result<CurlReply> reply = net.curl(curl_feed_args(url, true, net.limits));
    if (!reply) return reply.error();
    // The checksum file has its own fixed text, so the status or curl message is not passed on.
    if (curl_failure(*reply, CurlUse::download)) {
        return Error{"failed to download sha256 checksum file"};
    }
    std::optional<std::string> word = checksum_file_word(reply->body);
    if (!word) return Error{"sha256 file is empty"};
    return *word;
}

Status verify_download(const UpdateInfo& info, const std::string& target, const UpdateNet& net,
                       uint64_t size) {
    // The cheap test comes first: with 1000 bytes promised and 999 received, the checksum file is
    // not even requested. A release without a size skips this test.
    if (info.exe_size && *info.exe_size != size) {
        return Error{tr_named("downloaded size mismatch: expected {expected} bytes, got {actual}",
                              {{"expected", std::to_string(*info.exe_size)},
                               {"actual", std::to_string(size)}})};
    }
    // A missing checksum is an error and not a reason to skip the comparison.
    if (!info.sha256_url) return Error{tr("no checksum published for this release")};
    Result<std::string> expected = published_checksum(*info.sha256_url, net);
    if (!expected) return expected.error();
    Result<std::string> actual = sha256_of_file(target);
    if (!actual) return actual.error();
    // An exact text comparison: the published word was already lower-cased by
    // `checksum_file_word`, so this relies on `sha256_of_file` giving lower-case digits.
    if (*actual != *expected) {
        return Error{tr_named("checksum mismatch: expected {expected}, got {actual}",
                              {{"expected", *expected}, {"actual", *actual}})};
    }
    return {};
}

// The caller must have checked that `readme_url` and `readme_sha256` are set, since both are
// dereferenced here without a test.
Status fetch_readme(const UpdateInfo& info, const std::string& work_dir,
                    const std::optional<std::string>& exe_folder, const UpdateNet& net) {
    if (!exe_folder) {
        return Error{tr_named("cannot locate current exe: {e}", {{"e", "unknown path"}})};
    }
    const std::string readme = PathRules::join(*exe_folder, "README.txt");
    // A README that already matches ends the work without a request. One that is missing or
    // unreadable yields no hash and goes on to the download.
    if (Result<std::string> present = sha256_of_file(readme);
        present && *present == to_lower_ascii(*info.readme_sha256)) {
        return {};
    }
    // The new text is fetched and checked under another name, so a failed download or a wrong
    // checksum leaves the present README.txt as it was.
    const std::string fresh = PathRules::join(work_dir, "README.new.txt");
    ::unlink(fresh.c_str());
    if (!is_https_url(*info.readme_url)) return Error{not_https_text(*info.readme_url, CurlUse::download)};
    // A README has no size in the feed, so the feed limit, 1 MiB by default, caps it.
    Result<CurlReply> reply = net.curl(
        curl_download_args(fresh, *info.readme_url, net.limits.feed_max_bytes, net.limits));
    if (!reply) return reply.error();
    if (std::optional<std::string> failed = curl_failure(*reply, CurlUse::download)) {
        ::unlink(fresh.c_str());
        return Error{*failed};
    }
    Result<std::string> actual = sha256_of_file(fresh);
    if (!actual) return actual.error();
    if (*actual != to_lower_ascii(*info.readme_sha256)) {
        ::unlink(fresh.c_str());
        return Error{tr_named("readme checksum mismatch: expected {expected}, got {actual}",
                              {{"expected", *info.readme_sha256}, {"actual", *actual}})};
    }
    // A rename swaps the file in one step but cannot cross file systems, which may happen when the
    // work folder is the fallback in Data's tmp. The copy below covers that case.
    if (::rename(fresh.c_str(), readme.c_str()) == 0) return {};
    std::error_code ec;
    std::filesystem::copy_file(fresh, readme, std::filesystem::copy_options::overwrite_existing,
                               ec);
    ::unlink(fresh.c_str());
    if (ec) return Error{tr_named("cannot write README.txt: {e}", {{"e", ec.message()}})};
    return {};
}

}  // namespace

std::optional<std::string> make_update_work_dir(const std::optional<std::string>& exe_folder) {
    if (exe_folder) {
        // Beside the executable is preferred because a file there can normally be renamed into
        // place on the same file system.
        const std::string beside = PathRules::join(*exe_folder, ".pim-update");
        if (make_dirs(beside)) return beside;
    }
    const std::string fallback = PathRules::join(data_tmp_dir(), "pim-update");
    if (make_dirs(fallback)) return fallback;
    return std::nullopt;
}

Result<uint64_t> download_verified_update(const UpdateInfo& info, const std::string& target,
                                          const UpdateNet& net) {
    ::unlink(target.c_str());
    // The steps sit in a lambda so that each early return passes the one cleanup below, whichever
    // check failed.
    Status done = [&]() -> Status {
        if (!is_https_url(info.exe_url)) return Error{not_https_text(info.exe_url, CurlUse::download)};
        // A named size is also the download limit, so a longer file is cut off early; without one
        // the limit is 512 MiB.
        Result<CurlReply> reply = net.curl(curl_download_args(
            target, info.exe_url, info.exe_size.value_or(kDownloadMaxBytes), net.limits));
        if (!reply) return reply.error();
        if (std::optional<std::string> failed = curl_failure(*reply, CurlUse::download)) {
            return Error{*failed};
        }
        // curl can report success without leaving a regular file at `target`, so the file itself
        // is examined.
        const std::optional<uint64_t> size = file_size(target);
        if (!size) return Error{tr_named("download failed: {e}", {{"e", "no file was written"}})};
        return verify_download(info, target, net, *size);
    }();
    if (!done) {
        ::unlink(target.c_str());
        return done.error();
    }
    // The size is read anew and is 0 if the file has vanished since the checks.
    return file_size(target).value_or(0);
}

void sync_release_readme(const UpdateInfo& info, const std::string& work_dir,
                         const std::optional<std::string>& exe_folder, const UpdateNet& net) {
    if (!info.readme_url || !info.readme_sha256) return;
    Status synced = fetch_readme(info, work_dir, exe_folder, net);
    log_line("upd", synced ? std::string("readme synced")
                           : "readme sync skipped: " + synced.error().message);
}

}  // namespace tovimar
