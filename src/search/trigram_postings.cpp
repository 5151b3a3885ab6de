#include "search/trigram_postings.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace tovimar {
namespace {

constexpr uint32_t kKeySpace = 1u << 24;
constexpr uint32_t kWholeTableRecords = 1u << 16;

size_t varint_bytes(uint32_t value) {
    size_t bytes = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++bytes;
    }
    return bytes;
}

// A number per three-byte key while the lists are built: a table over every key for a big
// volume, a map for a small one (the table alone is 64 MiB).
class KeySlots {
public:
    explicit KeySlots(bool whole_table) {
        if (whole_table) table_.assign(kKeySpace, 0);
    }
    uint32_t& operator[](uint32_t key) { return table_.empty() ? map_[key] : table_[key]; }
    // Keys with a non-zero number, ascending.
    std::vector<uint32_t> used_keys() const {
        std::vector<uint32_t> keys;
        if (table_.empty()) {
            for (const auto& [key, value] : map_) {
                if (value != 0) keys.push_back(key);
            }
            std::sort(keys.begin(), keys.end());
        } else {
            for (uint32_t key = 0; key < kKeySpace; ++key) {
                if (table_[key] != 0) keys.push_back(key);
            }
        }
        return keys;
    }

private:
    std::vector<uint32_t> table_;
    std::unordered_map<uint32_t, uint32_t> map_;
};

}  // namespace

TrigramPostings::TrigramPostings(std::string_view names, const std::vector<uint32_t>& starts,
                                 uint32_t records) {
    // Each pass hands over every record's distinct sequences, in record order.
    std::vector<uint32_t> seen;
    const auto each_record = [&](auto&& take) {
        for (uint32_t r = 0; r < records; ++r) {
            const size_t at = starts[r];
            const char* name = names.data() + at;
            const void* end = std::memchr(name, 0, names.size() - at);
            const size_t length = end ? static_cast<const char*>(end) - name : names.size() - at;
            if (length < 3) continue;
            seen.clear();
            for (size_t i = 0; i + 3 <= length; i += kStep) seen.push_back(key_of(name + i));
            std::sort(seen.begin(), seen.end());
            seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
            for (const uint32_t key : seen) take(key, r);
        }
    };

    // Counts by key, then each key that occurs gets its list number in the same slot.
    KeySlots slot(records >= kWholeTableRecords);
    each_record([&](uint32_t key, uint32_t) { ++slot[key]; });
    keys_ = slot.used_keys();
    list_count_.reserve(keys_.size());
    for (size_t list = 0; list < keys_.size(); ++list) {
        list_count_.push_back(slot[keys_[list]]);
        slot[keys_[list]] = static_cast<uint32_t>(list);
    }

    // Sizes of the gap lists, then the lists themselves; the lists of common sequences are
    // never read (a scan is faster there), so they are not kept.
    listed_limit_ = std::max<uint32_t>(1024, records / 128);
    std::vector<uint32_t> last(keys_.size(), 0);
    std::vector<size_t> bytes(keys_.size(), 0);
    each_record([&](uint32_t key, uint32_t r) {
        const uint32_t list = slot[key];
        if (list_count_[list] > listed_limit_) return;
        bytes[list] += varint_bytes(r - last[list]);
        last[list] = r;
    });
    list_at_.resize(keys_.size());
    size_t total = 0;
    for (size_t list = 0; list < keys_.size(); ++list) {
        list_at_[list] = total;
        total += bytes[list];
    }
    lists_.resize(total);
    std::fill(last.begin(), last.end(), 0);
    std::vector<size_t>& written = bytes;
    std::fill(written.begin(), written.end(), 0);
    each_record([&](uint32_t key, uint32_t r) {
        const uint32_t list = slot[key];
        if (list_count_[list] > listed_limit_) return;
        uint32_t gap = r - last[list];
        last[list] = r;
        uint8_t* out = lists_.data() + list_at_[list] + written[list];
        const uint8_t* begin = out;
        while (gap >= 0x80) {
            *out++ = static_cast<uint8_t>(gap | 0x80);
            gap >>= 7;
        }
        *out++ = static_cast<uint8_t>(gap);
        written[list] += static_cast<size_t>(out - begin);
    });
}

std::optional<TrigramPostings::Candidates> TrigramPostings::candidates(
    std::string_view lowered_needle) const {
    if (lowered_needle.size() < kShortestNeedle) return std::nullopt;
    // A hit starting at an even offset of its name has the needle's sequences at offsets 0, 2, …
    // listed, one starting at an odd offset those at 1, 3, …: the rarest of each class.
    Candidates found;
    for (size_t start = 0; start < kStep; ++start) {
        std::optional<List> rarest;
        for (size_t i = start; i + 3 <= lowered_needle.size(); i += kStep) {
            const uint32_t key = key_of(lowered_needle.data() + i);
            const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
            if (it == keys_.end() || *it != key) {
                rarest = List{};  // no hit starts in this class
                break;
            }
            const size_t list = static_cast<size_t>(it - keys_.begin());
            if (!rarest || list_count_[list] < rarest->count) {
                rarest = List{lists_.data() + list_at_[list], list_count_[list]};
            }
        }
        if (rarest->count > listed_limit_) return std::nullopt;
        found.lists_[start] = *rarest;
    }
    return found;
}

size_t TrigramPostings::memory_bytes() const {
    return (keys_.capacity() + list_count_.capacity()) * sizeof(uint32_t) +
           list_at_.capacity() * sizeof(size_t) + lists_.capacity();
}

}  // namespace tovimar
