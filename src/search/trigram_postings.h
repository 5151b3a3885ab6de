#pragma once
// For each three-byte sequence at an even offset of a volume's build-time names, the records
// whose lower-case name holds it there, in record order. A needle of four bytes or more then
// looks only at the records of its rarest sequences instead of scanning every name. Every other
// offset is enough (any hit puts one of the needle's first two sequences at an even offset) and
// halves the lists. Lists are stored as varint gaps, and only for sequences that are not common.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

class TrigramPostings {
    struct List {
        const uint8_t* bytes = nullptr;
        uint32_t count = 0;
    };

public:
    TrigramPostings() = default;
    // `names` holds the names of records [0, records) one after another, each ended by 0x00;
    // `starts[r]` is where record r's name begins.
    TrigramPostings(std::string_view names, const std::vector<uint32_t>& starts, uint32_t records);

    // Needles shorter than this are always scanned for.
    static constexpr size_t kShortestNeedle = 4;

    // Records whose names may hold a needle: every record whose name holds it is among them.
    class Candidates {
    public:
        bool empty() const { return lists_[0].count == 0 && lists_[1].count == 0; }
        // Calls `visit(record)` for each record once, in record order, until it returns false.
        template <typename Visit>
        void each(Visit&& visit) const {
            Cursor a(lists_[0]), b(lists_[1]);
            while (!a.done() || !b.done()) {
                const uint32_t record = std::min(a.record(), b.record());
                if (!visit(record)) return;
                if (a.record() == record) a.next();
                if (b.record() == record) b.next();
            }
        }

    private:
        friend class TrigramPostings;
        // A list's records in order, decoded from its gaps.
        class Cursor {
        public:
            explicit Cursor(const List& list) : at_(list.bytes), left_(list.count) { next(); }
            bool done() const { return record_ == kEnd; }
            uint32_t record() const { return record_; }
            void next() {
                if (left_ == 0) {
                    record_ = kEnd;
                    return;
                }
                --left_;
                uint32_t gap = 0;
                for (int shift = 0;; shift += 7) {
                    const uint8_t byte = *at_++;
                    gap |= uint32_t{byte & 0x7Fu} << shift;
                    if (!(byte & 0x80)) break;
                }
                record_ = started_ ? record_ + gap : gap;
                started_ = true;
            }

        private:
            static constexpr uint32_t kEnd = 0xFFFFFFFFu;
            const uint8_t* at_;
            uint32_t left_;
            uint32_t record_ = kEnd;
            bool started_ = false;
        };
        List lists_[2];
    };
    // Nothing when the needle is shorter than `kShortestNeedle` or its sequences are common
    // (held by more than 1024 names and 1/128 of them): then it is scanned for.
    std::optional<Candidates> candidates(std::string_view lowered_needle) const;

    size_t memory_bytes() const;

private:
    static constexpr size_t kStep = 2;  // offsets listed: 0, 2, 4, …
    static uint32_t key_of(const char* at) {
        return uint32_t{static_cast<uint8_t>(at[0])} << 16 |
               uint32_t{static_cast<uint8_t>(at[1])} << 8 | static_cast<uint8_t>(at[2]);
    }
    // Sorted keys of the sequences that occur, the start of each list in `lists_`, its length.
    std::vector<uint32_t> keys_;
    std::vector<size_t> list_at_;
    std::vector<uint32_t> list_count_;
    std::vector<uint8_t> lists_;
    uint32_t listed_limit_ = 0;  // sequences held by more names have no list
};

}  // namespace tovimar
