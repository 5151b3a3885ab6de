/*
 * Builds curl's argument lists, runs them and sorts the outcome into an answer or a failure text.
 * The pieces depend on each other: the shared arguments make curl print the HTTP status after the
 * body, `run_curl` cuts it off again, and `curl_failure` judges status and exit code together. An
 * argument list without that "-w" would leave the status at 0 and make a good transfer look
 * failed.
 */
#include "app/update_curl.h"

#include "data/translation.h"
#include "data/utf8.h"
#include "platform/process.h"

namespace tovimar {
namespace {

// "-q" must come first: it keeps a user's ~/.curlrc from adding options.
std::vector<std::string> common_args(const CurlLimits& limits) {
    // "-sS" hides the progress meter but keeps error messages, which `run_curl` reads from
    // standard error. The speed pair ends a stalled transfer even where no total time is set.
    return {"curl",           "-q",
            "-sS",            "-L",
            "--proto",        "=https",
            "--proto-redir",  "=https",
            "--connect-timeout", std::to_string(limits.connect_seconds),
            "--speed-limit",  "1024",
            "--speed-time",   std::to_string(limits.stall_seconds),
            "-H",             "User-Agent: Tovimar",
            "-w",             "%{http_code}"};
}

std::string first_line(std::string_view text) {
    // Without a line break `end` is npos and the whole text is taken; empty text gives an empty
    // string.
    const size_t end = text.find_first_of("\r\n");
    return std::string(trim_white_space(text.substr(0, end)));
}

}  // namespace

std::vector<std::string> curl_feed_args(const std::string& url, bool fail_on_http,
                                        const CurlLimits& limits) {
    std::vector<std::string> args = common_args(limits);
    if (fail_on_http) args.push_back("-f");
    // The total time limit suits small feeds; downloads go without it.
    args.insert(args.end(), {"--max-time", std::to_string(limits.feed_max_seconds),
                             "--max-filesize", std::to_string(limits.feed_max_bytes), url});
    return args;
}

std::vector<std::string> curl_download_args(const std::string& file, const std::string& url,
                                            uint64_t max_bytes, const CurlLimits& limits) {
    std::vector<std::string> args = common_args(limits);
    // No "--max-time" here, as a large file on a slow line may rightly take long; only a stall
    // ends it. "-f" keeps an HTTP error page from being saved as the file.
    args.insert(args.end(),
                {"-f", "--max-filesize", std::to_string(max_bytes), "-o", file, url});
    return args;
}

Result<CurlReply> run_curl(const std::vector<std::string>& args, const std::atomic<bool>* cancel) {
    ProcessSpec spec;
    spec.argv = args;
    RunOptions options;
    // 4 MiB leaves room for the largest feed allowed by default, 1 MiB, plus the three status
    // digits.
    options.max_output_bytes = 4u << 20;
    options.cancel = cancel;
    Result<ProcessOutput> ran = run_process(spec, options);
    if (!ran) return Error{tr_named("cannot start curl: {e}", {{"e", ran.error().message}})};
    CurlReply reply;
    reply.exit_code = ran->exit_code;
    reply.body = ran->out;
    // "-w" writes the three-digit status last.
    if (reply.body.size() >= 3) {
        // Output `{}200` becomes status 200 and body `{}`. A download writes its data to the file,
        // so its output is just the status and the body ends up empty. curl prints 000 when no
        // answer came, which gives 0.
        const std::string code = reply.body.substr(reply.body.size() - 3);
        if (code.find_first_not_of("0123456789") == std::string::npos) {
            reply.http_status = std::stoi(code);
            reply.body.resize(reply.body.size() - 3);
        }
    }
    reply.message = first_line(ran->err);
    // A failed run always gets some message, so the texts built from it never end in nothing.
    if (reply.message.empty() && reply.exit_code != 0) {
        reply.message = "curl exit code " + std::to_string(reply.exit_code);
    }
    return reply;
}

std::optional<std::string> curl_failure(const CurlReply& reply, CurlUse use) {
    const bool check = use == CurlUse::check;
    // The status is tested first because "-f" turns a 404 into a curl failure too, and the number
    // says more. An exit code of 0 with a status outside 200 to 299, such as 304, is also a
    // failure. Status 200 with a nonzero exit code, as when a transfer breaks off, falls through
    // to curl's own message.
    if (reply.http_status >= 400 || (reply.exit_code == 0 && reply.http_status / 100 != 2)) {
        const std::string status = std::to_string(reply.http_status);
        return check ? tr_positional("release check failed: HTTP {}", {status})
                     : tr_positional("download failed: HTTP {}", {status});
    }
    if (reply.exit_code == 0) return std::nullopt;
    return check ? tr_named("release check failed: {e}", {{"e", reply.message}})
                 : tr_named("download failed: {e}", {{"e", reply.message}});
}

bool is_https_url(std::string_view url) { return url.starts_with("https://"); }

std::string not_https_text(std::string_view url, CurlUse use) {
    const std::string why = "not an https address: " + std::string(url);
    return use == CurlUse::check ? tr_named("release check failed: {e}", {{"e", why}})
                                 : tr_named("download failed: {e}", {{"e", why}});
}

}  // namespace tovimar
