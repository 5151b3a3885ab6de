#pragma once
// The rows a pane shows: entries of one listing, shared with the listing cache and with shaping
// jobs, taken in display order through 32-bit indices, so that a filter or a sort never copies an
// entry. Reads like a vector of rows, and finds a row by its item through an index made with it.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "pane/pane_entry.h"

namespace tovimar {

class RowIndex;

class ShownRows {
public:
    using Entries = std::shared_ptr<const std::vector<PaneEntry>>;

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = PaneEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const PaneEntry*;
        using reference = const PaneEntry&;

        iterator() = default;
        iterator(const PaneEntry* entries, const uint32_t* at) : entries_(entries), at_(at) {}
        reference operator*() const { return entries_[*at_]; }
        pointer operator->() const { return &entries_[*at_]; }
        reference operator[](difference_type n) const { return entries_[at_[n]]; }
        iterator& operator++() { ++at_; return *this; }
        iterator operator++(int) { iterator was = *this; ++at_; return was; }
        iterator& operator--() { --at_; return *this; }
        iterator operator--(int) { iterator was = *this; --at_; return was; }
        iterator& operator+=(difference_type n) { at_ += n; return *this; }
        iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) {
            return a.at_ - b.at_;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.at_ <=> b.at_; }

    private:
        const PaneEntry* entries_ = nullptr;
        const uint32_t* at_ = nullptr;
    };

    ShownRows() = default;
    // Every one of `rows`, in their order.
    ShownRows(std::vector<PaneEntry> rows);  // NOLINT(google-explicit-constructor): reads as rows
    // The entries at `order`, in that order.
    ShownRows(Entries entries, std::vector<uint32_t> order);

    size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    const PaneEntry& operator[](size_t i) const { return (*entries_)[order_[i]]; }
    const PaneEntry& at(size_t i) const;  // throws std::out_of_range past the end
    const PaneEntry& front() const { return (*this)[0]; }
    const PaneEntry& back() const { return (*this)[size() - 1]; }
    iterator begin() const { return {entries_ ? entries_->data() : nullptr, order_.data()}; }
    iterator end() const { return begin() + static_cast<std::ptrdiff_t>(size()); }
    void clear() { *this = ShownRows(); }

    const Entries& entries() const { return entries_; }

    // The position of the first row that is `item`.
    std::optional<size_t> index_of(const PaneItemRef& item) const;
    // The entries were changed in place under these rows (a rename shown at once): the index is
    // made again, so that it never answers with what the rows read before.
    void entries_changed();

private:
    Entries entries_;
    std::vector<uint32_t> order_;
    std::shared_ptr<const RowIndex> index_;  // shared by copies, which read the same rows
};

}  // namespace tovimar
