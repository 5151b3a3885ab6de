#include "remote/remote_url.h"

#include <charconv>

namespace tovimar {

namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr std::string_view kLoginFolder = "/~";

uint16_t port_or_default(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        value > 0xFFFF) {
        return 22;
    }
    return static_cast<uint16_t>(value);
}

}  // namespace

std::optional<RemoteUrl> parse_remote_url(std::string_view location) {
    const size_t scheme_end = location.find(kSchemeEnd);
    if (scheme_end == std::string_view::npos) return std::nullopt;
    const std::string_view rest = location.substr(scheme_end + kSchemeEnd.size());
    const size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    RemoteUrl url;
    url.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (url.path == kLoginFolder || url.path == "/~/") {
        url.path = ".";
    } else if (url.path.starts_with("/~/")) {
        url.path.erase(0, kLoginFolder.size() + 1);
    }

    std::string_view host_part = authority;
    if (const size_t at = authority.find('@'); at != std::string_view::npos) {
        const std::string_view user_part = authority.substr(0, at);
        host_part = authority.substr(at + 1);
        const size_t colon = user_part.find(':');
        url.user = std::string(user_part.substr(0, colon));
        if (colon != std::string_view::npos)
            url.password = std::string(user_part.substr(colon + 1));
    }
    const size_t colon = host_part.find(':');
    url.host = std::string(host_part.substr(0, colon));
    if (colon != std::string_view::npos) url.port = port_or_default(host_part.substr(colon + 1));
    if (url.host.empty()) return std::nullopt;
    return url;
}

std::string format_remote_url(std::string_view user, std::string_view host, uint16_t port,
                              std::string_view remote_path) {
    std::string text = "sftp://";
    if (!user.empty()) text.append(user).append("@");
    text.append(host).append(":").append(std::to_string(port));
    if (remote_path.starts_with('/')) return text.append(remote_path);
    text.append(kLoginFolder);
    if (!remote_path.empty() && remote_path != ".") text.append("/").append(remote_path);
    return text;
}

std::string without_remote_password(std::string_view location) {
    const size_t scheme_end = location.find(kSchemeEnd);
    if (scheme_end == std::string_view::npos) return std::string(location);
    const size_t start = scheme_end + kSchemeEnd.size();
    const size_t slash = location.find('/', start);
    const std::string_view authority = location.substr(start, slash - start);
    const size_t at = authority.find('@');
    if (at == std::string_view::npos) return std::string(location);
    const size_t colon = authority.substr(0, at).find(':');
    if (colon == std::string_view::npos) return std::string(location);
    std::string out(location.substr(0, start + colon));
    out += location.substr(start + at);
    return out;
}

}  // namespace tovimar
