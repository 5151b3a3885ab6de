/*
 * Builds new names from a template by plain text substitution, one placeholder kind after another,
 * and applies that to a list of selected paths. The padded forms are parsed by hand because their
 * width varies; the others are fixed strings. The result is only a plan of old and new paths:
 * nothing on disk is touched here.
 */
#include "ops/rename_template.h"

#include <algorithm>
#include <optional>

#include "data/utf8.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

// The search resumes after each match in the source text, so inserted text is not searched again
// in the same pass. `from` must not be empty, or the position would never advance.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(from, at)) != std::string_view::npos;) {
        out.append(text.substr(at, found - at)).append(to);
        at = found + from.size();
    }
    out.append(text.substr(at));
    return out;
}

std::optional<uint64_t> padding_width(std::string_view digits) {
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    uint64_t width = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        // Clamping at every digit keeps the product small, so a digit string of any length cannot
        // overflow: "99999" reaches 9999, then 99999, and is cut to 65535.
        width = std::min(width * 10 + static_cast<uint64_t>(c - '0'), kMaxIndexPadding);
    }
    return width;
}

}  // namespace

std::string replace_padded_index(std::string_view text, std::string_view prefix, uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string out;
    size_t at = 0;
    for (size_t found; (found = text.find(prefix, at)) != std::string_view::npos;) {
        out.append(text.substr(at, found - at));
        const size_t after = found + prefix.size();
        const size_t close = text.find('}', after);
        const auto width = close == std::string_view::npos
                               ? std::nullopt
                               : padding_width(text.substr(after, close - after));
        // Only the prefix is copied and the search goes on right behind it, so a good placeholder
        // further in still counts: "{i:{i:2}" with number 5 becomes "{i:05".
        if (!width) {
            out.append(prefix);
            at = after;
            continue;
        }
        // Width is a minimum: 7 at width 3 becomes "007", while 1234 at width 3 stays whole.
        if (*width > digits.size()) out.append(*width - digits.size(), '0');
        out.append(digits);
        at = close + 1;
    }
    out.append(text.substr(at));
    return out;
}

std::string expand_rename_template(std::string_view name, std::string_view template_text,
                                   uint64_t index) {
    const std::string number = std::to_string(index);
    // The name goes in first, so placeholder text inside it is expanded by the later steps: item 2
    // named "a{i}" under "{name}" becomes "a2".
    std::string out = replace_all(template_text, "{name}", name);
    out = replace_all(out, "{stem}", PathRules::stem(name));
    out = replace_all(out, "{ext}", PathRules::extension(name).value_or(""));
    out = replace_padded_index(out, "{index:", index);
    out = replace_padded_index(out, "{i:", index);
    out = replace_all(out, "{index}", number);
    return replace_all(out, "{i}", number);
}

BulkRenameTargets bulk_rename_targets(const std::vector<std::string>& paths,
                                      std::string_view template_text) {
    BulkRenameTargets targets;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        const std::string raw_name = PathRules::last_component(path);
        const std::string name = raw_name.empty() || !is_valid_utf8(raw_name) ? "file" : raw_name;
        const std::string renamed = expand_rename_template(name, template_text, i + 1);
        if (renamed.find('/') != std::string::npos) {
            // Drops the pairs gathered so far, so one bad name leaves the caller with no partial
            // list.
            return {{}, renamed};
        }
        const auto parent = PathRules::parent(path);
        // Joined by hand so that an empty, "." or ".." name reaches the worker, which refuses it.
        std::string target = (parent && *parent != "/" ? *parent : std::string()) + "/" + renamed;
        if (target != path) targets.pairs.emplace_back(path, std::move(target));
    }
    return targets;
}

}  // namespace tovimar
