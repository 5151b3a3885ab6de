#include "pane/row_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tovimar {

namespace {

using RowAt = std::function<const PaneEntry&(size_t)>;

size_t item_hash(std::string_view path, bool is_dir) {
    return std::hash<std::string_view>{}(path) ^ (is_dir ? 0x9e3779b97f4a7c15ULL : 0);
}

size_t row_hash(const PaneEntry& row, std::string& path) {
    row.path_into(path);
    return item_hash(path, row.is_dir);
}

constexpr size_t kSamples = 16;

// Which list an index was made for: where its rows live, how many there are, and the hashes of
// rows spread over it, which tell a list changed in place or made anew at the same address.
struct RowsIdentity {
    const void* storage = nullptr;
    const void* order = nullptr;
    size_t size = 0;
    std::array<size_t, kSamples> samples{};
    bool operator==(const RowsIdentity&) const = default;
};

RowsIdentity identity_of(const void* storage, const void* order, size_t size, const RowAt& row_at) {
    RowsIdentity id{storage, order, size, {}};
    std::string path;
    for (size_t k = 0; k < kSamples && size > 0; ++k) {
        id.samples[k] = row_hash(row_at(k * (size - 1) / (kSamples - 1)), path);
    }
    return id;
}

// Open addressing over the rows' path hashes, at most half full so that probes stay short.
class RowPositions {
public:
    RowPositions(size_t count, const RowAt& row_at) {
        if (count == 0) return;
        slots_.assign(std::bit_ceil(count * 2), 0);
        mask_ = slots_.size() - 1;
        std::string path;
        for (size_t i = 0; i < count; ++i) {
            size_t slot = row_hash(row_at(i), path) & mask_;
            while (slots_[slot] != 0) slot = (slot + 1) & mask_;
            slots_[slot] = static_cast<uint32_t>(i + 1);
        }
    }

    // Rows were placed in their order, so the first match along a probe is the first such row.
    std::optional<size_t> find(const PaneItemRef& item, const RowAt& row_at) const {
        if (slots_.empty()) return std::nullopt;
        for (size_t slot = item_hash(item.path, item.is_dir) & mask_;; slot = (slot + 1) & mask_) {
            const uint32_t at = slots_[slot];
            if (at == 0) return std::nullopt;
            if (item_matches_row(item, row_at(at - 1))) return at - 1;
        }
    }

private:
    std::vector<uint32_t> slots_;  // a row's position + 1; 0 for a free slot
    size_t mask_ = 0;
};

// The indexes of the last lists asked about (the panes' rows and tree rows), newest first;
// shaping jobs add theirs from their own threads.
class IndexCache {
public:
    std::shared_ptr<const RowPositions> get(const RowsIdentity& id) {
        const std::lock_guard lock(mutex_);
        const auto found = std::ranges::find(kept_, id, &Kept::id);
        if (found == kept_.end()) return nullptr;
        std::rotate(kept_.begin(), found, found + 1);
        return kept_.front().positions;
    }
    void put(const RowsIdentity& id, std::shared_ptr<const RowPositions> positions) {
        const std::lock_guard lock(mutex_);
        std::erase_if(kept_, [&](const Kept& kept) { return kept.id == id; });
        kept_.insert(kept_.begin(), Kept{id, std::move(positions)});
        if (kept_.size() > kKept) kept_.pop_back();
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        kept_.clear();
    }

private:
    static constexpr size_t kKept = 6;
    struct Kept {
        RowsIdentity id;
        std::shared_ptr<const RowPositions> positions;
    };
    std::mutex mutex_;
    std::vector<Kept> kept_;
};

IndexCache& index_cache() {
    static IndexCache cache;
    return cache;
}

std::shared_ptr<const RowPositions> positions_of(const RowsIdentity& id, size_t size,
                                                 const RowAt& row_at) {
    std::shared_ptr<const RowPositions> positions = index_cache().get(id);
    if (!positions) {
        positions = std::make_shared<const RowPositions>(size, row_at);
        index_cache().put(id, positions);
    }
    return positions;
}

// A list's rows with their index.
struct IndexedRows {
    RowAt row_at;
    std::shared_ptr<const RowPositions> positions;

    std::optional<size_t> find(const PaneItemRef& item) const {
        return positions ? positions->find(item, row_at) : std::nullopt;
    }

    uint64_t bytes_of(const std::vector<PaneItemRef>& items) const {
        std::vector<size_t> found;
        for (const PaneItemRef& item : items) {
            if (const std::optional<size_t> at = find(item)) found.push_back(*at);
        }
        std::ranges::sort(found);
        const auto repeated = std::ranges::unique(found);
        found.erase(repeated.begin(), repeated.end());
        uint64_t total = 0;
        for (const size_t at : found) total += row_at(at).size;
        return total;
    }
};

IndexedRows indexed(const ShownRows& rows) {
    IndexedRows out{[&rows](size_t i) -> const PaneEntry& { return rows[i]; }, nullptr};
    if (rows.empty()) return out;
    // The sampled rows tell one order of the same entries from another.
    const RowsIdentity id =
        identity_of(rows.entries().get(), &rows.front(), rows.size(), out.row_at);
    out.positions = positions_of(id, rows.size(), out.row_at);
    return out;
}

IndexedRows indexed(const std::vector<PaneTreeRow>& rows) {
    IndexedRows out{[&rows](size_t i) -> const PaneEntry& { return rows[i].entry; }, nullptr};
    if (rows.empty()) return out;
    const RowsIdentity id = identity_of(rows.data(), nullptr, rows.size(), out.row_at);
    out.positions = positions_of(id, rows.size(), out.row_at);
    return out;
}

}  // namespace

std::optional<size_t> find_shown_row(const ShownRows& rows, const PaneItemRef& item) {
    return indexed(rows).find(item);
}

std::optional<size_t> find_tree_row(const std::vector<PaneTreeRow>& rows, const PaneItemRef& item) {
    return indexed(rows).find(item);
}

void index_shown_rows(const ShownRows& rows) { (void)indexed(rows); }

void forget_row_indexes() { index_cache().clear(); }

uint64_t shown_rows_bytes(const ShownRows& rows, const std::vector<PaneItemRef>& items) {
    return items.empty() ? 0 : indexed(rows).bytes_of(items);
}

uint64_t tree_rows_bytes(const std::vector<PaneTreeRow>& rows,
                         const std::vector<PaneItemRef>& items) {
    return items.empty() ? 0 : indexed(rows).bytes_of(items);
}

}  // namespace tovimar
