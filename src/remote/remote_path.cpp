#include "remote/remote_path.h"

#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {

std::string remote_parent_path(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    if (path.empty() || path == "." || path == "/") return "/";
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string remote_join_path(std::string_view folder, std::string_view name) {
    if (name.starts_with('/')) return std::string(name);
    std::string_view base = folder;
    while (base.ends_with('/')) base.remove_suffix(1);
    if (base.empty()) return folder.starts_with('/') ? "/" + std::string(name) : std::string(name);
    if (base == ".") return std::string(name);
    std::string out(base);
    out += '/';
    out += name;
    return out;
}

std::string normalize_remote_path(std::string_view path) {
    const bool absolute = path.starts_with('/');
    std::vector<std::string> kept;
    for (std::string& segment : PathRules::components(path)) {
        if (segment == ".") continue;
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(std::move(segment));
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) out += '/';
        out += kept[i];
    }
    if (out.empty()) return ".";
    return out;
}

std::vector<std::pair<std::string, std::string>> remote_breadcrumbs(std::string_view path) {
    std::vector<std::pair<std::string, std::string>> crumbs{{"/", "/"}};
    if (trim_white_space(path) == ".") return crumbs;
    std::string so_far;
    for (std::string& segment : PathRules::components(path)) {
        so_far += '/';
        so_far += segment;
        crumbs.emplace_back(std::move(segment), so_far);
    }
    return crumbs;
}

}  // namespace tovimar
