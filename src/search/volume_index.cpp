/*
 * Packs a volume's records into flat arrays and one arena of lower-case names, then answers
 * substring scans, child lookups and path requests from them. The constructor fixes a build-time
 * part whose slices lie in record order. `apply` appends later names behind it and notes them in
 * `changed_` and `appended_`, which override the build-time data. A scan therefore searches the
 * two parts separately and merges the hits. Path functions climb parent numbers to the root
 * record. Nothing here locks, and name views point into storage that `apply` may move, so changes
 * must not overlap with readers.
 */
#include "search/volume_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "data/unicode_case.h"
#include "search/byte_search.h"

namespace tovimar {
namespace {

// Marks an arena offset as "no slice". Arenas stay shorter than this value, so no real offset can
// equal it.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr uint32_t kEmptySlot = std::numeric_limits<uint32_t>::max();

bool starts_slice(const std::string& arena, uint32_t at) {
    return at < arena.size() && arena[at] != '\0';
}

// Returns a view into the arena, without its terminator. Appending to the arena may reallocate it
// and leave the view dangling. `kNone` and offsets past the end give an empty view.
std::string_view slice_at(const std::string& arena, uint32_t at) {
    if (at == kNone || at >= arena.size()) return {};
    const char* start = arena.data() + at;
    const void* end = std::memchr(start, 0, arena.size() - at);
    size_t len = end ? static_cast<const char*>(end) - start : arena.size() - at;
    return {start, len};
}

// Mixing in the parent spreads equal names in different folders over different buckets. Insertion
// and lookup must both use this hash.
uint64_t child_hash(uint32_t parent, std::string_view name) {
    return std::hash<std::string_view>{}(name) ^ (uint64_t{parent} * 0x9E3779B97F4A7C15ull);
}

// Maps a hash onto [0, size) without a division.
size_t bucket_of(uint64_t hash, size_t size) {
    // Takes the upper half of the 128-bit product, which is always below a non-zero `size`: a hash
    // of 2^63 with 100 buckets gives 50.
    return static_cast<size_t>((static_cast<unsigned __int128>(hash) * size) >> 64);
}

}  // namespace

std::string lower_name(std::string_view name) {
    bool ascii = std::all_of(name.begin(), name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? to_lower_ascii(name) : to_lower_unicode(name);
}

// Empties `records` while it fills the arrays, so the caller cannot use the table afterwards. Slot
// numbers are kept: record i stays at index i, free or not.
IndexedVolume::IndexedVolume(std::string mount_point, bool from_file_table,
                             std::vector<MftRecord>&& records, std::optional<size_t> table_slots)
    : mount_point_(std::move(mount_point)), from_file_table_(from_file_table) {
    // With 100 records and 90 table slots, 10 slots belong to links, so `slot_of_record` sends
    // record 90 to slot 100. Without a value, every record counts as a table slot.
    table_slots_ = std::min(table_slots.value_or(records.size()), records.size());
    link_slots_ = records.size() - table_slots_;
    size_t name_bytes = 0;
    for (const MftRecord& r : records) name_bytes += r.name.size() + 1;
    // Keeps every record number below `kNone`, which is also the empty mark in the child table.
    size_t count = std::min(records.size(), size_t{kNone} - 1);
    parents_.resize(count);
    sizes_.resize(count);
    flags_.resize(count);
    lower_at_.resize(count);
    lower_.reserve(std::min(name_bytes, size_t{kNone}));
    for (size_t i = 0; i < count; ++i) {
        MftRecord& r = records[i];
        std::string lowered = lower_name(r.name);
        if (lower_.size() + lowered.size() + 1 >= kNone ||
            originals_.size() + r.name.size() + 1 >= kNone) {
            count = i;  // the arena is addressed by 32 bits: the rest cannot be indexed
            break;
        }
        parents_[i] = r.parent;
        sizes_[i] = r.size;
        flags_[i] = (r.in_use ? kInUse : 0) | (r.is_dir ? kDir : 0);
        // The original goes into a second arena only when lower-casing altered it. Records are
        // visited in rising order, so `original_records_` is sorted, as the binary search in
        // `name` requires.
        if (lowered != r.name) {
            flags_[i] |= kHasOriginal;
            original_records_.push_back(static_cast<uint32_t>(i));
            original_at_.push_back(static_cast<uint32_t>(originals_.size()));
            originals_ += r.name;
            originals_ += '\0';
        }
        lower_at_[i] = static_cast<uint32_t>(lower_.size());
        lower_ += lowered;
        lower_ += '\0';
        // Frees each name as soon as it is copied, so the table and the arena do not both hold all
        // the names at the peak.
        std::string().swap(r.name);
    }
    std::vector<MftRecord>().swap(records);
    // Cuts off the slots left unfilled when the loop stopped early, so that all arrays agree on
    // the record count.
    for (auto* list : {&parents_, &lower_at_}) list->resize(count);
    sizes_.resize(count);
    flags_.resize(count);
    // These two limits never move again. Slices before `built_end_` are in record order, which is
    // what lets `scan_built` find a hit's record by binary search.
    built_records_ = static_cast<uint32_t>(count);
    built_end_ = static_cast<uint32_t>(lower_.size());
    parents_.shrink_to_fit();
    sizes_.shrink_to_fit();
    flags_.shrink_to_fit();
    lower_at_.shrink_to_fit();
    lower_.shrink_to_fit();
    original_records_.shrink_to_fit();
    original_at_.shrink_to_fit();
    originals_.shrink_to_fit();
    postings_ = TrigramPostings(lower_, lower_at_, built_records_);
}

// The flag spares unchanged records the hash lookup. The pointer refers to the map's own entry,
// which the next `apply` for the same record overwrites.
const IndexedVolume::Changed* IndexedVolume::changed(uint32_t record) const {
    if (record >= flags_.size() || !(flags_[record] & kChanged)) return nullptr;
    auto it = changed_.find(record);
    return it == changed_.end() ? nullptr : &it->second;
}

// `apply` does not grow `lower_at_`, so records past `built_records_` have a slice only through
// `changed_`. Free slots created by a jump in record numbers get `kNone`.
uint32_t IndexedVolume::current_lower_at(uint32_t record) const {
    if (const Changed* c = changed(record)) return c->lower_at;
    return record < built_records_ ? lower_at_[record] : kNone;
}

std::string_view IndexedVolume::lowered_name(uint32_t record) const {
    if (record >= record_count()) return {};
    return slice_at(lower_, current_lower_at(record));
}

// A changed entry takes precedence over the build-time name. The view points into an arena or into
// the changed entry, so it must be used or copied before the next `apply`.
std::string_view IndexedVolume::name(uint32_t record) const {
    if (record >= record_count()) return {};
    if (const Changed* c = changed(record)) {
        return c->original.empty() ? slice_at(lower_, c->lower_at) : c->original;
    }
    if (record >= built_records_) return {};
    if (flags_[record] & kHasOriginal) {
        // The flag guarantees that the record is in the sorted list, so the lower bound is an
        // exact match and needs no check.
        auto it = std::lower_bound(original_records_.begin(), original_records_.end(), record);
        return slice_at(originals_, original_at_[it - original_records_.begin()]);
    }
    return slice_at(lower_, lower_at_[record]);
}

bool IndexedVolume::has_name(uint32_t record) const {
    if (record >= record_count()) return false;
    if (const Changed* c = changed(record)) {
        return !c->original.empty() || starts_slice(lower_, c->lower_at);
    }
    if (record >= built_records_) return false;
    // A name differs from its lower case only when it holds something.
    return (flags_[record] & kHasOriginal) || starts_slice(lower_, lower_at_[record]);
}

uint64_t IndexedVolume::in_use_count() const {
    return std::count_if(flags_.begin(), flags_.end(), [](uint8_t f) { return f & kInUse; });
}

// Searches the arena as one text and maps each hit back to its record. With names "ab", "cab" and
// "x" at offsets 0, 3 and 7, the needle "ab" hits at 0 and 4, giving records 0 and 1.
void IndexedVolume::scan_built(std::string_view needle, uint32_t first, uint32_t end, size_t limit,
                               const std::function<bool()>& enough,
                               std::vector<uint32_t>& out) const {
    const char* base = lower_.data();
    // `lower_at_` has no entry for `built_records_`, so the end of the build-time part stands in
    // for it. An empty range gives `pos == stop` and no search.
    const size_t stop = end < built_records_ ? lower_at_[end] : built_end_;
    size_t pos = first < built_records_ ? lower_at_[first] : built_end_;
    uint32_t next = first;  // build records before this one start before the last hit
    while (pos < stop && out.size() < limit) {
        // No needle holds a 0x00, so none runs past a name into the next part.
        const char* hit = find_bytes(base + pos, base + stop, needle);
        if (!hit) break;
        const size_t at = hit - base;
        // The search began at or after the start of slice `next`, so the result is at least `next
        // + 1` and the subtraction below cannot wrap.
        next = first_slice_after(next, at);
        const uint32_t record = next - 1;
        // A renamed record's old slice is still in the arena, so its hits are dropped here; `scan`
        // finds the new name in the appended part.
        if (changed(record) == nullptr && in_use(record)) {
            out.push_back(record);
            // Asking costs a look at every earlier part: only now and then.
            if (enough && out.size() % 64 == 0 && enough()) break;
        }
        // Jumping to the next name reports a record once, even if its name holds the needle
        // several times.
        pos = next < built_records_ ? lower_at_[next] : built_end_;  // the next name
    }
}

std::vector<uint32_t> IndexedVolume::scan_built_in_parts(std::string_view needle,
                                                         size_t limit) const {
    // A needle whose rarest three bytes lie in few names looks at those names only; a common one
    // is scanned for, which reads the arena in order and is faster than jumping about.
    if (const std::optional<TrigramPostings::Candidates> few = postings_.candidates(needle)) {
        std::vector<uint32_t> out;
        few->each([&](uint32_t record) {
            // A candidate may hold the needle's three-byte sequences without holding the needle
            // itself, so the name is searched again.
            if (changed(record) == nullptr && in_use(record) &&
                slice_at(lower_, lower_at_[record]).find(needle) != std::string_view::npos) {
                out.push_back(record);
            }
            return out.size() < limit;
        });
        return out;
    }
    // Below a few MiB of names threads cost more than they save.
    constexpr size_t bytes_per_part = 4u << 20;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // 10 MiB of names make 10 / 4 + 1 = 3 parts if there are as many cores; 40 MiB would make 11
    // and are held to 8.
    const size_t parts = std::min<size_t>({cores, 8, built_end_ / bytes_per_part + 1});
    std::vector<uint32_t> out;
    if (parts <= 1) {
        scan_built(needle, 0, built_records_, limit, {}, out);
        return out;
    }
    std::vector<uint32_t> starts(parts + 1, built_records_);
    starts[0] = 0;
    for (size_t p = 1; p < parts; ++p) {
        const size_t at = built_end_ / parts * p;
        // Moves each cut to the first name starting at or after it, so no name is split between
        // parts. A very long name can leave a part empty, which `scan_built` accepts.
        starts[p] = static_cast<uint32_t>(
            std::lower_bound(lower_at_.begin(), lower_at_.begin() + built_records_, at) -
            lower_at_.begin());
    }
    std::vector<std::vector<uint32_t>> found(parts);
    std::unique_ptr<std::atomic<size_t>[]> counts(new std::atomic<size_t>[parts]);
    for (size_t p = 0; p < parts; ++p) counts[p] = 0;
    const auto run = [&](size_t p) {
        // Parts are joined in order, so once earlier parts hold `limit` hits, nothing from this
        // one can be used. With a limit of 100 and two earlier parts at 64 each, the third stops.
        // Counts are published only now and then and read relaxed, so they may lag; a low count
        // merely delays the stop. Part 0 has no earlier parts and never stops this way.
        const std::function<bool()> enough = [&, p] {
            counts[p].store(found[p].size(), std::memory_order_relaxed);
            size_t before = 0;
            for (size_t q = 0; q < p; ++q) before += counts[q].load(std::memory_order_relaxed);
            return before >= limit;
        };
        scan_built(needle, starts[p], starts[p + 1], limit, enough, found[p]);
    };
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back(run, p);
        } catch (const std::system_error&) {
            run(p);  // no thread to be had: this part on the calling one
        }
    }
    run(0);
    // The helpers use this function's locals by reference, and joining also makes their writes to
    // `found` visible before the merge reads them.
    for (std::thread& helper : helpers) helper.join();
    for (const std::vector<uint32_t>& part : found) {
        const size_t take = std::min(part.size(), limit - out.size());
        out.insert(out.end(), part.begin(), part.begin() + static_cast<std::ptrdiff_t>(take));
        if (out.size() == limit) break;
    }
    return out;
}

std::vector<uint32_t> IndexedVolume::scan(std::string_view needle, size_t limit) const {
    std::vector<uint32_t> out;
    if (needle.empty()) {
        for (uint32_t r = 0; r < record_count() && out.size() < limit; ++r) {
            if (in_use(r)) out.push_back(r);
        }
        return out;
    }
    // A needle with 0x00 could match across the end of a name. A zero limit must end here because
    // the candidate path adds a hit before it compares the count with the limit.
    if (needle.find('\0') != std::string_view::npos || limit == 0) return out;
    // Build-time hits come first and in record order; renamed and new records, whose names lie
    // past the build-time part of the list, may come before any of them.
    out = scan_built_in_parts(needle, limit);
    const size_t from_build = out.size();
    const char* base = lower_.data();
    const size_t size = lower_.size();
    // This loop ignores `limit`: appended names lie in order of change, so the last one may belong
    // to the lowest record number.
    for (size_t pos = built_end_; pos < size;) {
        const char* hit = find_bytes(base + pos, base + size, needle);
        if (!hit) break;
        const size_t at = hit - base;
        // Finds the last appended slice starting at or before the hit. With entries (100, 7) and
        // (106, 3), a hit at 104 belongs to record 7. Pairing the offset with `kNone` makes a hit
        // at exactly 106 select record 3. The first entry starts at `built_end_`, so stepping back
        // by one is always possible.
        auto it = std::upper_bound(appended_.begin(), appended_.end(),
                                   std::pair<uint32_t, uint32_t>(at, kNone)) -
                  1;
        const uint32_t record = it->second;
        // A record renamed twice leaves its earlier slice behind; only the slice it uses now
        // counts.
        if (current_lower_at(record) == it->first && in_use(record)) out.push_back(record);
        const void* end = std::memchr(base + at, 0, size - at);
        pos = end ? static_cast<const char*>(end) - base + 1 : size;
    }
    const auto renamed = out.begin() + static_cast<std::ptrdiff_t>(from_build);
    if (renamed != out.end()) {
        // The build hits are already sorted, so only the tail needs sorting before the merge. The
        // limit comes last: with a limit of 2, build hits 10 and 20 and a renamed record 4 give 4
        // and 10.
        std::sort(renamed, out.end());
        std::inplace_merge(out.begin(), renamed, out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

// Needs `from` to be a record at or before the answer. `high` moves on by 1, 2, 4 and so on until
// its slice starts after `at`, which leaves a short range for the binary search.
uint32_t IndexedVolume::first_slice_after(uint32_t from, size_t at) const {
    // Hits are near each other or far apart: gallop, then search the last stride.
    uint32_t low = from, high = from;
    for (uint64_t stride = 1; high < built_records_ && lower_at_[high] <= at; stride *= 2) {
        low = high;
        high = static_cast<uint32_t>(std::min<uint64_t>(built_records_, high + stride));
    }
    return static_cast<uint32_t>(
        std::upper_bound(lower_at_.begin() + low, lower_at_.begin() + high, at) -
        lower_at_.begin());
}

// Returns `kNone` and leaves the arena untouched when the name would no longer fit 32-bit offsets.
uint32_t IndexedVolume::append_lower(std::string_view lowered) {
    if (lower_.size() + lowered.size() + 1 >= kNone) return kNone;
    uint32_t at = static_cast<uint32_t>(lower_.size());
    lower_ += lowered;
    lower_ += '\0';
    return at;
}

void IndexedVolume::build_child_table() {
    size_t live = 0;
    for (uint32_t r = 0; r < record_count(); ++r) live += in_use(r) ? 1 : 0;
    // Leaves at least a fifth of the slots free, so refilling cannot reach the 90% limit that
    // would start another rebuild. 1000 live records get 1266 slots, and a rebuild comes only with
    // the 1140th entry. The extra 16 keep the table non-empty for an empty volume.
    child_table_.assign(live + live / 4 + 16, kEmptySlot);
    child_table_used_ = 0;
    for (uint32_t r = 0; r < record_count(); ++r) {
        if (in_use(r)) child_table_insert(r);
    }
}

// The record's parent, flags and name must be set beforehand, since the hash and a rebuild read
// them. A rename adds an entry and leaves the old one, because clearing a slot would cut the probe
// chains running through it.
void IndexedVolume::child_table_insert(uint32_t record) {
    if (child_table_.empty()) return;  // built with every record on first use
    if ((child_table_used_ + 1) * 10 > child_table_.size() * 9) {
        build_child_table();  // drops entries of renamed and deleted records too
        return;
    }
    size_t at = bucket_of(child_hash(parents_[record], name(record)), child_table_.size());
    while (child_table_[at] != kEmptySlot) {
        if (child_table_[at] == record) return;
        at = at + 1 == child_table_.size() ? 0 : at + 1;
    }
    child_table_[at] = record;
    ++child_table_used_;
}

// Builds the table on the first call, so it changes the volume and needs exclusive access. The
// comparison is case-sensitive.
std::optional<uint32_t> IndexedVolume::find_child(uint32_t parent, std::string_view name) {
    if (child_table_.empty()) build_child_table();
    size_t at = bucket_of(child_hash(parent, name), child_table_.size());
    while (child_table_[at] != kEmptySlot) {
        uint32_t r = child_table_[at];
        // Checks the record's current state, because the table may still hold entries from before
        // a rename or deletion. The load limit guarantees an empty slot, which ends the probe.
        if (in_use(r) && parents_[r] == parent && this->name(r) == name) return r;
        at = at + 1 == child_table_.size() ? 0 : at + 1;
    }
    return std::nullopt;
}

// Uses the low 48 bits of `file_ref` directly as the slot; link slots are not added here. The bits
// above them are the NTFS sequence number.
int IndexedVolume::apply(const UsnChange& change) {
    const uint64_t number = change.file_ref & 0xFFFF'FFFF'FFFF;
    if (number > kMaxChangedRecord) return 0;
    const uint32_t record = static_cast<uint32_t>(number);
    // Growing fills the gap with zero flags, so the slots between the old end and this record
    // count as free.
    if (record >= record_count()) {
        parents_.resize(size_t{record} + 1, 0);
        sizes_.resize(size_t{record} + 1, 0);
        flags_.resize(size_t{record} + 1, 0);
    }
    const bool was_in_use = in_use(record);
    // Only the flag is cleared; name and parent stay. A repeated deletion returns 0, so the total
    // is not lowered twice.
    if (change.deleted) {
        flags_[record] &= ~kInUse;
        return was_in_use ? -1 : 0;
    }
    // Rebuilds the flags rather than adding to them, so a reused record loses an old folder mark.
    // `kChanged` makes readers prefer the entry stored below.
    flags_[record] = static_cast<uint8_t>((flags_[record] & kHasOriginal) | kInUse | kChanged |
                                          (change.is_dir ? kDir : 0));
    parents_[record] = static_cast<uint32_t>(change.parent_ref);
    std::string lowered = lower_name(change.name);
    Changed entry{append_lower(lowered), lowered == change.name ? std::string() : change.name};
    // Offsets only rise, so appending keeps `appended_` sorted for the binary search in `scan`.
    if (entry.lower_at != kNone) appended_.emplace_back(entry.lower_at, record);
    changed_[record] = std::move(entry);
    // Must follow the updates above: the insertion hashes the new parent and name.
    child_table_insert(record);
    return was_in_use ? 0 : 1;
}

size_t IndexedVolume::memory_bytes() const {
    return parents_.capacity() * 4 + sizes_.capacity() * 8 + flags_.capacity() +
           lower_at_.capacity() * 4 + lower_.capacity() + original_records_.capacity() * 4 +
           original_at_.capacity() * 4 + originals_.capacity() + appended_.capacity() * 8 +
           child_table_.capacity() * 4 + postings_.memory_bytes();
}

namespace {

// Walks from the record up to the root, asking `named` about each record on the way whether it
// has a name; false when one has none, the chain is broken or it holds more than a path's names.
template <typename Named>
bool walk_to_root(const IndexedVolume& volume, uint32_t record, Named named) {
    size_t depth = 0;
    for (uint32_t current = record; current != kRootRecord;) {
        // Ends loops such as A in B in A, and keeps `chain_names` within its array. A chain of 256
        // names passes and one of 257 fails. The root is not counted, nor is its own state
        // checked.
        if (depth++ >= kMaxPathNames) return false;
        if (current >= volume.record_count() || !volume.in_use(current)) return false;
        if (!named(current)) return false;
        const uint32_t parent = volume.parent(current);
        if (parent == current) return false;
        current = parent;
    }
    return true;
}

// The names from the record up to the root (nearest first) and their bytes with a "/" each;
// false where `walk_to_root` is.
bool chain_names(const IndexedVolume& volume, uint32_t record,
                 std::string_view (&names)[kMaxPathNames], size_t& depth, size_t& bytes) {
    depth = 0;
    bytes = 0;
    return walk_to_root(volume, record, [&](uint32_t current) {
        const std::string_view name = volume.name(current);
        names[depth++] = name;
        bytes += 1 + name.size();
        return !name.empty();
    });
}

// The mount point as the start of its entries' paths: "" for "/".
std::string_view root_prefix(const IndexedVolume& volume) {
    // Dropping the lone "/" avoids a double slash, since `joined_path` puts one before each name.
    const std::string& root = volume.mount_point();
    return root == "/" ? std::string_view() : std::string_view(root);
}

// Reads the names backwards, as they are stored nearest first: "/mnt/d" with "b.txt" and "docs"
// gives "/mnt/d/docs/b.txt". A depth of 0 returns the prefix alone, which `EntryPaths` relies on
// for the root folder.
std::string joined_path(std::string_view prefix, const std::string_view* names, size_t depth,
                        size_t bytes) {
    std::string path;
    path.reserve(prefix.size() + bytes + 1);
    path.append(prefix);
    while (depth > 0) {
        path += '/';
        path += names[--depth];
    }
    return path;
}

}  // namespace

bool entry_has_path(const IndexedVolume& volume, uint32_t record) {
    return walk_to_root(volume, record,
                        [&volume](uint32_t current) { return volume.has_name(current); });
}

std::optional<std::string> volume_entry_path(const IndexedVolume& volume, uint32_t record) {
    std::string_view names[kMaxPathNames];
    size_t depth = 0, bytes = 0;
    if (!chain_names(volume, record, names, depth, bytes)) return std::nullopt;
    // No names means that the record is the root itself, whose path ends in a slash: "/" or
    // "/mnt/d/".
    if (depth == 0) return std::string(root_prefix(volume)) + "/";
    return joined_path(root_prefix(volume), names, depth, bytes);
}

// The cached folder is keyed by record number alone and does not notice changes, so the volume
// must stay unchanged while one object is in use.
std::optional<std::string> EntryPaths::path(uint32_t record) {
    // What the walk would look at first, for the record itself.
    if (record == kRootRecord || record >= volume_.record_count() || !volume_.in_use(record)) {
        return volume_entry_path(volume_, record);
    }
    const uint32_t folder = volume_.parent(record);
    const std::string_view name = volume_.name(record);
    if (folder == record || name.empty()) return std::nullopt;
    // A folder without a path is remembered too, as an empty `folder_path_`, so its other entries
    // fail without another walk.
    if (folder != folder_) {
        folder_ = folder;
        std::string_view names[kMaxPathNames];
        size_t bytes = 0;
        const bool whole = chain_names(volume_, folder, names, folder_names_, bytes);
        folder_path_.reset();
        if (whole) folder_path_ = joined_path(root_prefix(volume_), names, folder_names_, bytes);
    }
    // Applies the walk's limit of 256 names: a folder at that depth has a path, but its entries do
    // not.
    if (!folder_path_ || folder_names_ + 1 > kMaxPathNames) return std::nullopt;
    std::string path;
    path.reserve(folder_path_->size() + 1 + name.size());
    path.append(*folder_path_);
    path += '/';
    path.append(name);
    return path;
}

std::vector<uint32_t> scan_volume(const IndexedVolume& volume, std::string_view lowered_needle,
                                  size_t limit) {
    return volume.scan(lowered_needle, limit);
}

// An unknown volume index is ignored. The total follows the difference `apply` reports, so it
// needs no recount, and it stops at zero rather than wrapping.
void apply_usn_change(IndexState& state, size_t volume, const UsnChange& change) {
    if (volume >= state.volumes.size()) return;
    int delta = state.volumes[volume].apply(change);
    if (delta > 0) ++state.total_in_use;
    if (delta < 0 && state.total_in_use > 0) --state.total_in_use;
}

}  // namespace tovimar
