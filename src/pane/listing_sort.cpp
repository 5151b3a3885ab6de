#include "pane/listing_sort.h"

#include <algorithm>
#include <limits>
#include <numeric>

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
    uint64_t hash = 0;
};

int compare_times(const std::optional<uint64_t>& a, const std::optional<uint64_t>& b) {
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
        case SortMode::random:
            return compare_values(ka.hash, kb.hash);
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

void sort_listing_entries(std::vector<PaneEntry>& rows, SortMode mode, bool ascending,
                          bool folders_first, bool case_sensitive, uint64_t seed) {
    std::vector<SortKey> keys(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const PaneEntry& row = rows[i];
        keys[i].base = case_sensitive ? std::string_view(row.name) : row.name_lower;
        if (mode == SortMode::type) keys[i].type = type_sort_key(row);
        if (mode == SortMode::random) keys[i].hash = hash_bytes_fnv(row.name, seed);
    }
    std::vector<uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        const PaneEntry& a = rows[x];
        const PaneEntry& b = rows[y];
        if (folders_first && a.is_dir != b.is_dir) return a.is_dir;
        const int c = compare_mode(mode, a, keys[x], b, keys[y]);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<PaneEntry> sorted;
    sorted.reserve(rows.size());
    for (uint32_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

}  // namespace tovimar
