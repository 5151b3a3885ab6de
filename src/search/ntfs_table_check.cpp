/*
 * Sorts the records of an NTFS file table by where their parent chain ends and keeps those that
 * end at the root. One pass classifies every in-use record from 16 up and can refuse the table.
 * Only after both refusals are ruled out are records marked free and links erased, so a refused
 * table comes back unchanged.
 */
#include "search/ntfs_table_check.h"

#include <cstdint>
#include <vector>

namespace tovimar {
namespace {

constexpr uint32_t kRoot = 5;
constexpr uint32_t kFirstUserRecord = 16;

enum class Reach : uint8_t { Unknown, Visiting, Root, System, Broken };

// Where each in-use record's folder chain leads; a chain that comes back to itself is a cycle.
class ChainClassifier {
public:
    explicit ChainClassifier(const std::vector<MftRecord>& records)
        : records_(records), reach_(records.size(), Reach::Unknown) {
        // The root is settled in advance: its number is below 16, so a chain arriving there would
        // otherwise end as System.
        if (kRoot < reach_.size()) reach_[kRoot] = Reach::Root;
    }

    // The end of record `number`'s chain; none when it runs into a cycle.
    std::optional<Reach> classify(uint32_t number) {
        chain_.clear();
        Reach end = Reach::Broken;
        for (uint32_t at = number;;) {
            if (at >= records_.size() || !records_[at].in_use) break;
            // Meeting a record marked during this same walk means a cycle, such as 20 to 21 to 20.
            // The marks then stay Visiting, so the classifier is not to be used further.
            if (reach_[at] == Reach::Visiting) return std::nullopt;
            if (reach_[at] != Reach::Unknown) {
                end = reach_[at];
                break;
            }
            if (at < kFirstUserRecord) {
                end = Reach::System;
                reach_[at] = end;
                break;
            }
            reach_[at] = Reach::Visiting;
            chain_.push_back(at);
            at = records_[at].parent;
        }
        // Every record passed gets the same end, so later walks stop at the first known one. With
        // 40 in 30 and 30 in 11, the walk ends at 11 and makes both System.
        for (const uint32_t record : chain_) reach_[record] = end;
        return end;
    }

    Reach reach(uint32_t number) const {
        return number < reach_.size() ? reach_[number] : Reach::Broken;
    }

private:
    const std::vector<MftRecord>& records_;
    std::vector<Reach> reach_;
    std::vector<uint32_t> chain_;
};

}  // namespace

std::optional<std::string> check_ntfs_table(NtfsFileTable& table) {
    std::vector<MftRecord>& records = table.records;
    if (records.size() <= kRoot || !records[kRoot].in_use || !records[kRoot].is_dir) {
        return "the root record is no folder";
    }
    ChainClassifier chains(records);
    uint64_t in_use = table.extension_records, under_root = 0;
    for (uint32_t number = kFirstUserRecord; number < records.size(); ++number) {
        if (!records[number].in_use) continue;
        const std::optional<Reach> end = chains.classify(number);
        if (!end) return "folder cycle at record " + std::to_string(number);
        if (*end == Reach::System) continue;
        ++in_use;
        under_root += *end == Reach::Root;
    }
    // With 10 records counted, 5 under the root pass (10 < 10 is false) and 4 are refused.
    if (under_root * 2 < in_use) {
        return "only " + std::to_string(under_root) + " of " + std::to_string(in_use) +
               " records in use lie under the root";
    }
    for (uint32_t number = 0; number < records.size(); ++number) {
        // Records below 16 were not classified on their own, so they are Unknown or System here
        // and are freed, except the root.
        if (chains.reach(number) != Reach::Root) records[number].in_use = false;
    }
    std::erase_if(table.links, [&](const MftRecord& link) {
        return link.parent != kRoot && chains.reach(link.parent) != Reach::Root;
    });
    return std::nullopt;
}

}  // namespace tovimar
