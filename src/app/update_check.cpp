/*
 * Turns the configured sources into one answer: a found release, an error text or the absence of
 * any source. Both feeds take the same path: `read_feed` gets the text through the runner in
 * `UpdateNet`, a strict parser reads it, and the record becomes an `UpdateInfo`. As the runner is
 * passed in, these functions hold no state and start no process themselves.
 */
#include "app/update_check.h"

#include <cstdlib>

#include "app/update_feed.h"
#include "data/app_log.h"
#include "data/translation.h"
#include "data/utf8.h"

#ifndef TOVIMAR_RELEASE_SITE
#define TOVIMAR_RELEASE_SITE ""
#endif
#ifndef TOVIMAR_RELEASE_REPO
#define TOVIMAR_RELEASE_REPO ""
#endif

namespace tovimar {
namespace {

// A feed's text, or the failure in the check's words.
Result<std::string> read_feed(const std::string& url, bool fail_on_http, const UpdateNet& net) {
    // Refused before the runner is called, so a plain http address costs no request.
    if (!is_https_url(url)) return Error{not_https_text(url, CurlUse::check)};
    Result<CurlReply> reply = net.curl(curl_feed_args(url, fail_on_http, net.limits));
    if (!reply) return reply.error();
    // A run that started can still have failed, by HTTP status or by curl's exit code, so the body
    // is used only after this test.
    if (std::optional<std::string> failed = curl_failure(*reply, CurlUse::check)) {
        return Error{*failed};
    }
    return std::move(reply->body);
}

UpdateCheckResult site_manifest(const UpdateSources& sources, const UpdateNet& net) {
    // With "-f" curl drops the error page; `curl_failure` still names the status, because "-w"
    // reports it even then.
    Result<std::string> text = read_feed(absolute_update_url("dl/latest.json", sources.site),
                                         true, net);
    if (!text) return UpdateCheckError{text.error().message};
    Result<SiteManifest> manifest = parse_site_manifest(*text);
    if (!manifest) {
        return UpdateCheckError{
            tr_named("failed to parse update manifest: {e}", {{"e", manifest.error().message}})};
    }
    return update_info_of(*manifest, sources.site);
}

}  // namespace

UpdateSources configured_update_sources() {
    UpdateSources sources;
    sources.site = TOVIMAR_RELEASE_SITE;
    sources.repo = TOVIMAR_RELEASE_REPO;
    // The variable replaces only `api_url`; site and repository stay filled in but are passed over
    // while it is not blank.
    if (const char* api = std::getenv("PIM_UPDATE_API_URL")) {
        sources.api_url = std::string(trim_white_space(api));
    }
    return sources;
}

UpdateNet system_update_net(const std::atomic<bool>* cancel) {
    UpdateNet net;
    // The lambda keeps the bare pointer, so the flag behind `cancel` must outlive each copy of the
    // returned `UpdateNet`.
    net.curl = [cancel](const std::vector<std::string>& args) { return run_curl(args, cancel); };
    net.asset_suffix = platform_asset_suffix();
    return net;
}

UpdateCheckResult fetch_latest_release(const std::string& address, const UpdateNet& net) {
    // Without "-f" curl exits with 0 on a 404, and the failure is then recognised from the HTTP
    // status alone.
    Result<std::string> text = read_feed(address, false, net);
    if (!text) return UpdateCheckError{text.error().message};
    Result<GhRelease> release = parse_release_record(*text);
    if (!release) {
        return UpdateCheckError{
            tr_named("failed to parse release info: {e}", {{"e", release.error().message}})};
    }
    Result<UpdateInfo> info = choose_release_assets(*release, net.asset_suffix);
    if (!info) return UpdateCheckError{info.error().message};
    return std::move(info).value();
}

UpdateCheckResult run_update_check(const UpdateSources& sources, const UpdateNet& net) {
    // A named record is final: when it fails, neither the site nor the repository is tried.
    if (!sources.api_url.empty()) return fetch_latest_release(sources.api_url, net);
    if (sources.site.empty() && sources.repo.empty()) return NoUpdateSource{};
    if (!sources.site.empty()) {
        UpdateCheckResult site = site_manifest(sources, net);
        // Points into `site`, so the message is valid only while that variant is left unchanged.
        const auto* failed = std::get_if<UpdateCheckError>(&site);
        // With nowhere to fall back to, the site's own failure is the answer.
        if (!failed || sources.repo.empty()) return site;
        log_line("upd", "site manifest failed (" + failed->message + "); falling back to GitHub");
    }
    // Reached when there is no site or its manifest failed. A repo of "owner/name" gives the path
    // "/repos/owner/name/releases/latest".
    return fetch_latest_release(sources.api_base + "/repos/" + sources.repo + "/releases/latest",
                                net);
}

}  // namespace tovimar
