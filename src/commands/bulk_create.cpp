/*
 * Parses the prompt's text in two stages. `bulk_create_entries` turns it into entries and keeps
 * the requested count, and `plan_bulk_create` checks that count and sorts the entries into items
 * and refusals.
 */
#include "commands/bulk_create.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "data/translation.h"
#include "data/utf8.h"
#include "ops/item_name.h"
#include "ops/op_texts.h"
#include "platform/paths.h"

namespace tovimar {

namespace {

// The whole text must be a number: "+12" gives 12, while "++12", "12a" and 4294967296 give nothing
// and are then read as names.
std::optional<uint32_t> parse_count(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Checks one component per round, so "a//b" fails on the empty part between the slashes.
bool components_valid(std::string_view name) {
    while (true) {
        const size_t slash = name.find('/');
        if (!is_valid_item_name(name.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

std::string bulk_create_name(uint64_t i, bool folder) {
    const std::string number = std::to_string(i);
    return tr_named(folder ? "New folder_{i}" : "New file_{i}.txt", {{"i", number}});
}

BulkCreateEntries bulk_create_entries(std::string_view text, bool folders) {
    BulkCreateEntries result;
    text = trim_white_space(text);
    if (text.empty()) return result;
    if ((result.count = parse_count(text))) {
        // The entries are capped but the count is not: 9999 yields 500 entries with `count` still
        // 9999, which lets `plan_bulk_create` refuse it.
        const uint32_t made = std::min(*result.count, kMaxBulkCreateCount);
        result.entries.reserve(made);
        for (uint32_t i = 1; i <= made; ++i) {
            result.entries.push_back({{bulk_create_name(i, folders), folders}, {}});
        }
        return result;
    }
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim_white_space(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) continue;
        std::string_view name = line;
        while (name.ends_with('/')) name.remove_suffix(1);
        // The folder mark is read from `line`, since `name` has already lost its slashes: "docs//"
        // becomes the folder "docs".
        BulkCreateEntry entry{{std::string(name), folders || line.ends_with('/')}, {}};
        if (PathRules::is_absolute(line) || !components_valid(name)) {
            entry.refusal = invalid_name_text(line);
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

BulkCreatePlan plan_bulk_create(std::string_view text, bool folders) {
    BulkCreatePlan plan;
    BulkCreateEntries entries = bulk_create_entries(text, folders);
    // A count of 0 also yields no entries, so `count` is tested here to tell it from an empty
    // text.
    if (!entries.count && entries.entries.empty()) {
        plan.stop = tr("bulk create cancelled");
        return plan;
    }
    if (entries.count && (*entries.count < 1 || *entries.count > kMaxBulkCreateCount)) {
        plan.stop = tr("count must be within 1..=500");
        return plan;
    }
    // A refused line does not stop the others; both lists keep the order of the text.
    for (BulkCreateEntry& entry : entries.entries) {
        if (entry.refusal.empty()) {
            plan.items.push_back(std::move(entry.item));
        } else {
            plan.refused.push_back(std::move(entry.refusal));
        }
    }
    return plan;
}

}  // namespace tovimar
