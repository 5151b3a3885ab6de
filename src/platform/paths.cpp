/*
 * The path functions work on the text alone: nothing is looked up on disk, and "." and ".." are
 * not resolved. `key` strips trailing slashes and is the base of `parent`, `last_component`,
 * `same_folder` and `is_within`, so "/a" and "/a/" behave alike there. The second part finds the
 * program's own path, where an override kept behind a mutex takes precedence over /proc/self/exe.
 */
#include "platform/paths.h"

#include <unistd.h>

#include <mutex>

namespace tovimar::PathRules {

// "/a//" becomes "/a", while "/" and "//" end as "/"; the size test keeps root from becoming
// empty.
std::string key(std::string_view path) {
    std::string out(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string folder_location(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != '/') out.push_back('/');
    return out;
}

std::string join(std::string_view base, std::string_view name) {
    if (name.empty()) return std::string(base);
    // An absolute name replaces the base. Testing `base` here also keeps `out.back()` below off an
    // empty string.
    if (is_absolute(name) || base.empty()) return std::string(name);
    std::string out(base);
    if (out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

std::optional<std::string> parent(std::string_view path) {
    const std::string k = key(path);
    if (k == "/" || k.empty()) return std::nullopt;
    const auto slash = k.find_last_of('/');
    if (slash == std::string::npos) return std::nullopt;
    if (slash == 0) return std::string("/");
    // The cut can leave slashes behind: "/a//b" is cut to "/a/", so `key` runs again.
    return key(k.substr(0, slash));
}

std::string last_component(std::string_view path) {
    const std::string k = key(path);
    if (k == "/") return {};
    const auto slash = k.find_last_of('/');
    return slash == std::string::npos ? k : k.substr(slash + 1);
}

std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string_view::npos ? path.size() : slash;
        // Empty parts are dropped, so "/a//b/" gives "a" and "b".
        if (end > start) out.emplace_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

bool same_folder(std::string_view a, std::string_view b) { return key(a) == key(b); }

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool is_within(std::string_view path, std::string_view ancestor) {
    const std::string p = key(path);
    const std::string a = key(ancestor);
    if (p == a) return true;
    // Root ends in a slash itself, so the boundary test below would look one character too far.
    if (a == "/") return is_absolute(p);
    // The slash test keeps "/home2" out of "/home".
    return p.size() > a.size() && p.compare(0, a.size(), a) == 0 && p[a.size()] == '/';
}

namespace {
// Where the extension's dot is, if the name has one.
std::optional<size_t> extension_dot(std::string_view name) {
    if (name == "..") return std::nullopt;
    const auto dot = name.rfind('.');
    // A leading dot starts a hidden name: ".bashrc" has no extension, "a.tar.gz" has "gz" and "a."
    // has an empty one.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return dot;
}
}  // namespace

std::optional<std::string> extension(std::string_view name) {
    const auto dot = extension_dot(name);
    if (!dot) return std::nullopt;
    return std::string(name.substr(*dot + 1));
}

std::string stem(std::string_view name) {
    const auto dot = extension_dot(name);
    return std::string(dot ? name.substr(0, *dot) : name);
}

}  // namespace tovimar::PathRules

namespace tovimar {
namespace {
std::mutex exe_override_mutex;
// The outer optional tells whether an override is set; the inner one is its answer, where none
// stands for an unknown path.
std::optional<std::optional<std::string>> exe_override;
}  // namespace

void override_exe_path_for_tests(std::optional<std::string> answer) {
    std::lock_guard lock(exe_override_mutex);
    exe_override = std::move(answer);
}

void clear_exe_path_override() {
    std::lock_guard lock(exe_override_mutex);
    exe_override.reset();
}

std::optional<std::string> current_exe_path() {
    std::optional<std::string> path;
    bool overridden = false;
    {
        std::lock_guard lock(exe_override_mutex);
        if (exe_override) {
            overridden = true;
            path = *exe_override;
        }
    }
    if (overridden && !path) return std::nullopt;
    if (!overridden) {
        std::string buffer(4096, '\0');
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        // `readlink` cuts silently, so a full buffer is taken as a cut path.
        if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return std::nullopt;
        buffer.resize(static_cast<size_t>(n));
        path = std::move(buffer);
    }
    // The kernel marks a replaced executable (after an update rename) this way.
    constexpr std::string_view deleted = " (deleted)";
    if (path->ends_with(deleted)) path->resize(path->size() - deleted.size());
    return path;
}

}  // namespace tovimar
