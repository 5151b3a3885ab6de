/*
 * Keeps a JSON list of visited folders and ranks it by a mix of recency and visit count. Recording
 * a visit reads the whole list, updates or adds one entry, sorts, trims and writes it back; a
 * query reads the list afresh and scores it in memory. No lock spans the read and the write, and
 * no state is held between calls.
 */
#include "data/frecency.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "data/data_paths.h"
#include "data/json_strict.h"
#include "data/unreadable_copy.h"
#include "data/unicode_case.h"
#include "data/utf8.h"
#include "platform/fs.h"
#include "platform/paths.h"

namespace tovimar {
namespace {

std::string frecency_path() { return data_file_path("frecency.json"); }

// Negative, fractional and non-numeric values take the fallback too, so one odd field does not
// cost the entry.
uint64_t unsigned_or(const Json& element, const char* key, uint64_t fallback) {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_number_unsigned()) return fallback;
    return found->get<uint64_t>();
}

// Nothing when the file is there but is no list; an empty list when it is missing.
std::optional<std::vector<FrecencyEntry>> read_frecency_file() {
    std::vector<FrecencyEntry> entries;
    std::unordered_map<std::string, size_t> position;
    const std::string file = frecency_path();
    const Result<std::string> text = read_whole_file(file);
    if (!text) {
        // Telling the two cases apart matters to record_folder_visit: a missing file may simply be
        // created, an unreadable one must be copied first.
        if (path_exists_no_follow(file)) return std::nullopt;
        return entries;
    }
    if (json_text_problem(*text)) return std::nullopt;
    // With exceptions off, bad text yields a discarded value, which the array test below rejects.
    const Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    for (const Json& element : parsed) {
        if (!element.is_object()) continue;
        const auto path = element.find("path");
        if (path == element.end() || !path->is_string() ||
            path->get_ref<const std::string&>().size() > kMaxRecordPathBytes) {
            continue;
        }
        FrecencyEntry entry{path->get<std::string>(), unsigned_or(element, "visits", 1),
                            unsigned_or(element, "last_unix", 0)};
        // For a repeated path the later entry wins but keeps the earlier position: A, B, A gives
        // the second A, then B.
        const auto [at, added] = position.try_emplace(entry.path, entries.size());
        if (added) {
            entries.push_back(std::move(entry));
        } else {
            entries[at->second] = std::move(entry);
        }
    }
    return entries;
}

}  // namespace

std::vector<FrecencyEntry> load_frecency() {
    return read_frecency_file().value_or(std::vector<FrecencyEntry>{});
}

void record_folder_visit(std::string_view folder, uint64_t now) {
    const std::string key = PathRules::key(folder);
    if (key.empty() || !is_folder_on_disk(key)) return;
    std::optional<std::vector<FrecencyEntry>> read = read_frecency_file();
    // If the copy fails, the visit is dropped and the file stays as it was.
    if (!read && !keep_unreadable_copy(frecency_path(), static_cast<int64_t>(now))) return;
    std::vector<FrecencyEntry> entries = std::move(read).value_or(std::vector<FrecencyEntry>{});
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const FrecencyEntry& e) { return e.path == key; });
    // A new entry starts at 0 visits because the increment below serves both cases, making it 1.
    if (entry == entries.end()) entry = entries.insert(entries.end(), FrecencyEntry{key, 0, 0});
    if (entry->visits < std::numeric_limits<uint64_t>::max()) ++entry->visits;
    entry->last_unix = now;

    // Sorting newest first makes the trim below drop the folders visited longest ago.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const FrecencyEntry& a, const FrecencyEntry& b) { return a.last_unix > b.last_unix; });
    if (entries.size() > kMaxFrecencyEntries) entries.resize(kMaxFrecencyEntries);
    Json out = Json::array();
    for (const FrecencyEntry& e : entries) {
        Json item = Json::object();
        item["path"] = e.path;
        item["visits"] = e.visits;
        item["last_unix"] = e.last_unix;
        out.push_back(std::move(item));
    }
    if (!create_dirs(data_dir())) return;
    (void)atomic_write(frecency_path(), dump_json_pretty(out));
}

std::vector<FrecentFolder> query_frecent_folders(std::string_view needle, size_t max_count,
                                                 uint64_t now) {
    return rank_frecent_folders(load_frecency(), needle, max_count, now);
}

std::vector<FrecentFolder> rank_frecent_folders(std::vector<FrecencyEntry> entries,
                                                std::string_view needle, size_t max_count,
                                                uint64_t now) {
    // A blank needle becomes empty and matches every entry.
    const std::string wanted = to_lower_ascii(trim_white_space(needle));
    std::vector<FrecentFolder> rows;
    for (FrecencyEntry& entry : entries) {
        if (!wanted.empty() && to_lower_ascii(entry.path).find(wanted) == std::string::npos) {
            continue;
        }
        // The comparison guards the unsigned subtraction; a stamp in the future counts as age 0.
        const double age_days =
            now > entry.last_unix ? static_cast<double>(now - entry.last_unix) / 86400.0 : 0.0;
        // Four visits, the last just now, score 5/1 + 2·2 = 9; one visit four days ago scores 5/5
        // + 2·1 = 3. Recency adds at most 5, while the visit part keeps growing, so an old
        // favourite can still lead.
        const double score =
            5.0 / (age_days + 1.0) + 2.0 * std::sqrt(static_cast<double>(entry.visits));
        rows.push_back({std::move(entry.path), score, entry.visits, entry.last_unix});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const FrecentFolder& a, const FrecentFolder& b) {
        return a.score > b.score;
    });
    if (rows.size() > max_count) rows.resize(max_count);
    return rows;
}

}  // namespace tovimar
