#include "pane/listing_sort.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <numeric>

#include "platform/split_work.h"

namespace tovimar {

namespace {

int compare_bytes(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

template <typename T>
int compare_values(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

uint64_t read_digit_run(std::string_view text, size_t& pos) {
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (; pos < text.size() && is_digit(text[pos]); ++pos) {
        const uint64_t digit = static_cast<uint64_t>(text[pos] - '0');
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

// What one row compares by, made once per sort.
struct SortKey {
    std::string_view base;  // name or its lower case
    std::string_view type;
    bool is_dir = false;  // here too, so that the folder rule needs no row
};

int compare_times(FileTime a, FileTime b) {
    if (a.has_value() != b.has_value()) return a.has_value() ? 1 : -1;
    return a ? compare_values(*a, *b) : 0;
}

int compare_mode(SortMode mode, const PaneEntry& a, const SortKey& ka, const PaneEntry& b,
                 const SortKey& kb) {
    const auto then_base = [&](int first) {
        return first ? first : compare_bytes(ka.base, kb.base);
    };
    switch (mode) {
        case SortMode::size:
            return then_base(compare_values(a.size, b.size));
        case SortMode::modified:
            return then_base(compare_times(a.modified, b.modified));
        case SortMode::created:
            return then_base(compare_times(a.created, b.created));
        case SortMode::type:
            return then_base(compare_bytes(ka.type, kb.type));
        case SortMode::natural:
            return compare_natural(ka.base, kb.base);
        case SortMode::name:
        default:
            return compare_bytes(ka.base, kb.base);
    }
}

}  // namespace

uint64_t hash_bytes_fnv(std::string_view bytes, uint64_t seed) {
    uint64_t h = seed ^ 0x9E3779B97F4A7C15ULL;
    for (unsigned char byte : bytes) {
        h ^= byte;
        h *= 0x100000001B3ULL;
    }
    return h;
}

uint64_t random_sort_seed(std::chrono::system_clock::time_point now) {
    const auto since_epoch = now.time_since_epoch();
    if (since_epoch.count() < 0) return 0xA5A55A5AULL;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
    return static_cast<uint64_t>(nanos.count()) ^ (static_cast<uint64_t>(seconds.count()) << 20);
}

std::string_view type_sort_key(const PaneEntry& row) {
    if (row.is_dir) return "Folder";
    const std::string_view name = row.name;
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

int compare_natural(std::string_view a, std::string_view b) {
    // Byte steps keep code-point order: UTF-8 orders like the code points it encodes, and digit
    // runs end on character boundaries.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            const uint64_t x = read_digit_run(a, i);
            const uint64_t y = read_digit_run(b, j);
            if (x != y) return x < y ? -1 : 1;
            continue;
        }
        if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    const bool a_done = i >= a.size(), b_done = j >= b.size();
    if (a_done && b_done) return 0;
    return a_done ? -1 : 1;
}

namespace {

bool ranks_by_name(SortMode mode) {
    return mode == SortMode::name || mode == SortMode::size || mode == SortMode::modified ||
           mode == SortMode::created;
}

// The name, size and time orders of rows taken in name order: a row's place among distinct
// lower-case names stands in for comparing them, so the sort moves 16-byte records and never
// touches a name. Each record's key folds the folder rule, the known-time rule and the value
// (all below 2^62: sizes, and times to the year 16,000) into one number that sorts ascending in
// either direction. False, leaving `order` as it was, when a value is too large for that.
bool sort_by_name_rank(const std::vector<PaneEntry>& rows, std::vector<uint32_t>& order,
                       SortMode mode, bool ascending, bool folders_first) {
    constexpr uint64_t kValueBits = (uint64_t{1} << 62) - 1;
    struct Record {
        uint64_t key = 0;
        uint32_t rank = 0;   // of the lower-case name, reversed when descending
        uint32_t entry = 0;  // from `order`, rising, so it also keeps ties stable
    };
    // Every row is read once, in slices over the cores: a million rows are a million cache
    // misses. `rank` first holds whether the lower-case name differs from the row before.
    std::vector<Record> records(order.size());
    std::atomic<bool> too_large = false;
    run_split(order.size(), [&](size_t, size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) {
            const PaneEntry& row = rows[order[p]];
            const FileTime time = mode == SortMode::modified  ? row.modified
                                  : mode == SortMode::created ? row.created
                                                              : FileTime(uint64_t{0});
            const bool has = mode == SortMode::size || time.has_value();
            const uint64_t value = mode == SortMode::size ? row.size : time.value_or(0);
            if (value > kValueBits) too_large = true;
            const uint64_t after_folders = folders_first && !row.is_dir ? 1 : 0;
            // Unknown times first when ascending, last when descending.
            const uint64_t unknown_last = ascending ? has : !has;
            Record& r = records[p];
            r.key = after_folders << 63 | unknown_last << 62 |
                    ((ascending ? value : kValueBits - value) & kValueBits);
            r.rank = p > 0 && row.name_lower != rows[order[p - 1]].name_lower ? 1 : 0;
            r.entry = order[p];
        }
    });
    if (too_large) return false;
    uint32_t rank = 0;
    for (Record& r : records) {
        rank += r.rank;
        r.rank = ascending ? rank : UINT32_MAX - rank;
    }
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.entry < b.entry;
    });
    for (size_t p = 0; p < records.size(); ++p) order[p] = records[p].entry;
    return true;
}

// A random order: each row's hash is made once and 16-byte records are sorted, rather than
// positions through a comparison that looks the rows up.
void sort_by_hash(const std::vector<PaneEntry>& rows, std::vector<uint32_t>& order, bool ascending,
                  bool folders_first, uint64_t seed) {
    struct Record {
        uint64_t key = 0;
        uint32_t after_folders = 0;
        uint32_t entry = 0;  // from `order`, in its order, which keeps ties stable
    };
    std::vector<Record> records(order.size());
    run_split(order.size(), [&](size_t, size_t begin, size_t end) {
        for (size_t p = begin; p < end; ++p) {
            const PaneEntry& row = rows[order[p]];
            const uint64_t hash = hash_bytes_fnv(row.name, seed);
            records[p] = {ascending ? hash : ~hash, folders_first && !row.is_dir ? 1u : 0u,
                          static_cast<uint32_t>(p)};
        }
    });
    std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.after_folders != b.after_folders) return a.after_folders < b.after_folders;
        if (a.key != b.key) return a.key < b.key;
        return a.entry < b.entry;
    });
    std::vector<uint32_t> sorted(order.size());
    for (size_t p = 0; p < records.size(); ++p) sorted[p] = order[records[p].entry];
    order = std::move(sorted);
}

}  // namespace

void sort_listing_order(const std::vector<PaneEntry>& rows, std::vector<uint32_t>& order,
                        SortMode mode, bool ascending, bool folders_first, bool case_sensitive,
                        bool name_ordered, uint64_t seed) {
    const bool in_name_order = name_ordered && !case_sensitive && std::ranges::is_sorted(order);
    if (in_name_order && ranks_by_name(mode) &&
        sort_by_name_rank(rows, order, mode, ascending, folders_first)) {
        return;
    }
    if (mode == SortMode::random) {
        sort_by_hash(rows, order, ascending, folders_first, seed);
        return;
    }
    std::vector<SortKey> keys(order.size());
    for (size_t p = 0; p < order.size(); ++p) {
        const PaneEntry& row = rows[order[p]];
        keys[p].base = case_sensitive ? std::string_view(row.name) : row.name_lower;
        keys[p].is_dir = row.is_dir;
        if (mode == SortMode::type) keys[p].type = type_sort_key(row);
    }
    std::vector<uint32_t> positions(order.size());
    std::iota(positions.begin(), positions.end(), 0u);
    // Rows of one type, ascending, end up in name order, which a stable sort of rows in that
    // order keeps without comparing their names.
    const bool types_alone = mode == SortMode::type && ascending && in_name_order;
    stable_sort_split(positions.begin(), positions.end(), [&](uint32_t x, uint32_t y) {
        if (folders_first && keys[x].is_dir != keys[y].is_dir) return keys[x].is_dir;
        if (types_alone) return keys[x].type < keys[y].type;
        const int c = compare_mode(mode, rows[order[x]], keys[x], rows[order[y]], keys[y]);
        return ascending ? c < 0 : c > 0;
    });
    for (uint32_t& p : positions) p = order[p];
    order = std::move(positions);
}

void sort_listing_entries(std::vector<PaneEntry>& rows, SortMode mode, bool ascending,
                          bool folders_first, bool case_sensitive, uint64_t seed) {
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    sort_listing_order(rows, order, mode, ascending, folders_first, case_sensitive, false, seed);
    std::vector<PaneEntry> sorted;
    sorted.reserve(rows.size());
    for (uint32_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace tovimar
