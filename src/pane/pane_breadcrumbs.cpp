/*
 * Turns a pane's location into clickable path pieces and trims them to the width available.
 * pane_breadcrumb_segments picks a builder by the kind of source, and each builder pairs a label
 * with the address it opens. breadcrumb_budget converts a window width into a number of
 * characters, which fit_breadcrumbs takes as its limit when it drops leading folders and shortens
 * the last label. Lengths are counted in UTF-8 characters, not bytes.
 */
#include "pane/pane_breadcrumbs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "data/text_format.h"
#include "data/translation.h"
#include "ops/archive_listing.h"
#include "platform/paths.h"
#include "remote/remote_path.h"
#include "remote/remote_url.h"

namespace tovimar {
namespace {

// Counts the bytes that are not UTF-8 continuation bytes (binary 10xxxxxx), so "é", two bytes
// long, counts as one.
size_t char_count(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Stops at the first byte of the character after the last wanted one, so no character is split:
// two characters of "añb" are the three bytes of "añ".
std::string first_chars(std::string_view text, size_t count) {
    size_t bytes = 0;
    size_t seen = 0;
    while (bytes < text.size()) {
        if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) {
            if (seen == count) break;
            ++seen;
        }
        ++bytes;
    }
    return std::string(text.substr(0, bytes));
}

// The range excludes `to`. Labels "docs" and "src" cost 4 + 3 and 3 + 3, 13 together.
size_t segments_cost(const std::vector<BreadcrumbSegment>& segments, size_t from, size_t to) {
    size_t cost = 0;
    for (size_t i = from; i < to; ++i) cost += char_count(segments[i].label) + 3;
    return cost;
}

// In File tree view the crumbs follow the cursor: a folder shows itself, a file its parent, and an
// item without a parent gives no crumbs. Without a cursor the pane's location is used.
std::vector<BreadcrumbSegment> local_segments(const MidColumnPanel& pane) {
    const auto& cursor = pane.select.cursor;
    if (pane.view.view_mode == PaneViewMode::file_tree && cursor) {
        if (cursor->is_dir) return path_breadcrumb_segments(cursor->path);
        if (const auto parent = PathRules::parent(cursor->path)) {
            return path_breadcrumb_segments(*parent);
        }
        return {};
    }
    return path_breadcrumb_segments(pane.location.current_location);
}

std::vector<BreadcrumbSegment> remote_segments(const RemoteTarget& target) {
    const std::string root = format_remote_url(target.user, target.host, target.port, "/");
    // Dropping the final "/" leaves a prefix to which paths that start with "/" can be appended
    // without doubling it.
    const std::string server = root.substr(0, root.size() - 1);
    std::vector<BreadcrumbSegment> out{{server, server}};
    // A folder inside the login folder keeps that start in every crumb, as its address does.
    const bool relative = !target.remote_path.starts_with('/');
    if (relative) out.push_back({"~", format_remote_url(target.user, target.host, target.port, ".")});
    for (const auto& [label, path] : remote_breadcrumbs(target.remote_path)) {
        // The server crumb already stands for the root.
        if (path == "/") continue;
        // A relative crumb loses its leading "/", so "/docs/a" is addressed as "docs/a" under the
        // login folder. The cut relies on each path having that first character.
        out.push_back({label, relative ? format_remote_url(target.user, target.host, target.port,
                                                           std::string_view(path).substr(1))
                                       : server + path});
    }
    return out;
}

std::vector<BreadcrumbSegment> archive_segments(const ArchiveFolderSource& source) {
    const std::string root = archive_url(source.archive, "");
    std::vector<BreadcrumbSegment> out = path_breadcrumb_segments(source.archive);
    if (out.empty()) {
        out.push_back({source.archive, root});
    } else {
        out.back().opens = root;
    }
    std::string inner;
    for (const std::string& component : PathRules::components(source.inner)) {
        // Each crumb opens the path built up so far: "a/b" gives "a" opening "a" and "b" opening
        // "a/b".
        inner = inner.empty() ? component : inner + "/" + component;
        out.push_back({component, archive_url(source.archive, inner)});
    }
    return out;
}

std::vector<BreadcrumbSegment> search_segments(const SearchResultsSource& source) {
    const std::string scope = source.scope.value_or("");
    const std::string label =
        source.scope
            ? tr_named("Search: {needle} — in {sc}", {{"needle", source.query}, {"sc", scope}})
            : tr_named("Search: {needle}", {{"needle", source.query}});
    return {{label, build_search_url(source.query, scope)}};
}

}  // namespace

std::vector<BreadcrumbSegment> pane_breadcrumb_segments(const MidColumnPanel& pane) {
    const PaneSource& source = pane.location.source;
    if (const auto* remote = std::get_if<RemoteFolderSource>(&source)) {
        return remote_segments(remote->target);
    }
    if (const auto* archive = std::get_if<ArchiveFolderSource>(&source)) {
        return archive_segments(*archive);
    }
    if (const auto* search = std::get_if<SearchResultsSource>(&source)) {
        return search_segments(*search);
    }
    return local_segments(pane);
}

size_t breadcrumb_budget(float window_width) {
    // A width of 1200 gives an estimate of 395 and a budget of floor(331 ÷ 7.5) = 44. At 500 the
    // estimate is raised to 96, which yields 4, so the minimum of 8 applies.
    const float estimate = std::clamp((window_width - 410.0f) * 0.5f, 96.0f, 2400.0f);
    const float budget = std::floor((estimate - 64.0f) / 7.5f);
    return budget > 8.0f ? static_cast<size_t>(budget) : 8u;
}

// The root's label is not charged to the budget. With budget 10 and folders "docs", "src" and
// "breadcrumbs", the costs 7 + 6 + 14 exceed it until the last one is left; its limit is 10 − 3 =
// 7, so it becomes "breadc…".
FittedBreadcrumbs fit_breadcrumbs(std::vector<BreadcrumbSegment> segments, size_t budget) {
    FittedBreadcrumbs out;
    if (segments.empty()) return out;
    out.root = std::move(segments.front());
    size_t first = 1;
    while (segments.size() - first > 1 &&
           segments_cost(segments, first, segments.size()) > budget) {
        ++first;
        out.dropped = true;
    }
    // This also removes the first slot, whose root segment was moved out above.
    segments.erase(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(first));
    if (!segments.empty()) {
        const size_t taken = segments_cost(segments, 0, segments.size() - 1) + 3;
        // Comparing before subtracting keeps the unsigned difference from wrapping. If several
        // folders remain, their total already fits, so a label is cut only when it stands alone.
        const size_t limit = std::max(budget > taken ? budget - taken : 0, size_t{4});
        std::string& last = segments.back().label;
        if (char_count(last) > limit) last = first_chars(last, limit - 1) + "…";
    }
    out.segments = std::move(segments);
    return out;
}

// Remote and archive panes keep the row enabled, even at their own root.
bool up_row_disabled(const MidColumnPanel& pane) {
    if (std::holds_alternative<SearchResultsSource>(pane.location.source)) return true;
    return is_local_source(pane.location.source) &&
           PathRules::key(pane.location.current_location) == "/";
}

}  // namespace tovimar
