/*
 * Reads the NTFS file table straight from disk to learn the name, parent and size of files without
 * walking folders. read_raw_volume finds the table through the boot sector and record 0; if that
 * fails, read_table_file reads it as a file of the mount. Both feed a FileTableParser, which
 * repairs each record, fills the slot of its number and gathers further names as links until
 * take_table hands the result over. Records are numbered by counting, so chunks must arrive in
 * table order without gaps, and a bitmap has to be set before the first chunk.
 */
#include "preview/ntfs_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "data/utf8.h"
#include "platform/ntfs_source.h"

namespace tovimar {
namespace {

constexpr uint64_t kChunkBytes = 8u << 20;
// Record numbers are kept in 32 bits, so a table is cut off at 2^32 records.
constexpr uint64_t kMaxRecords = uint64_t{1} << 32;
constexpr uint32_t kAttrFileName = 0x30;
constexpr uint32_t kAttrData = 0x80;
constexpr uint32_t kAttrBitmap = 0xB0;
// Records marked in use that cannot be read, in a row, before a table counts as damaged.
constexpr uint64_t kUnreadableRunLimit = 4096;
constexpr uint32_t kAttrEnd = 0xFFFFFFFF;

uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
// Copied with memcpy because the offset need not be aligned. The bytes are taken in host order, so
// this expects a little-endian host, as does u64.
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint64_t u64(std::span<const uint8_t> b, size_t at) {
    uint64_t v;
    std::memcpy(&v, b.data() + at, 8);
    return v;
}

// Sums and products of numbers from disk stick at the maximum. If they wrapped, a huge value would
// turn into a small one and slip under the bounds in read_raw_volume.
uint64_t sat_add(uint64_t a, uint64_t b) {
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max()
                                                        : a + b;
}
uint64_t sat_mul(uint64_t a, uint64_t b) {
    if (a != 0 && b > std::numeric_limits<uint64_t>::max() / a) {
        return std::numeric_limits<uint64_t>::max();
    }
    return a * b;
}

// Large buffers filled once are backed by huge pages where the kernel allows it: page faults are
// a large share of a table read otherwise.
void prefer_huge_pages(void* data, size_t bytes) {
    constexpr uintptr_t huge = 2u << 20;
    // The range is rounded inwards to whole 2 MiB pages, so memory outside the buffer is not
    // touched: 4 MiB starting at 3 MiB yields 4 to 6 MiB. A buffer without a whole page in it is
    // left alone.
    uintptr_t start = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > start) ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

bool has_file_signature(std::span<const uint8_t> b) {
    return b.size() >= 4 && std::memcmp(b.data(), "FILE", 4) == 0;
}

// UTF-16LE to UTF-8; unpaired surrogates become U+FFFD. "/" and NUL cannot stand in a POSIX
// name and become "_"; "\" is an ordinary name character here.
std::string decode_name(std::span<const uint8_t> units) {
    const size_t count = units.size() / 2;
    std::string out(count, '\0');
    size_t i = 0;
    for (; i < count; ++i) {  // ASCII needs no encoding step
        uint16_t u = u16(units, i * 2);
        if (u >= 0x80 || u == '/' || u == 0) break;
        out[i] = static_cast<char>(u);
    }
    if (i == count) return out;
    // Drops the part not filled and converts everything from the first special unit on. Units
    // before it are ASCII, so a surrogate pair is not torn apart.
    out.resize(i);
    std::u16string rest(count - i, u'\0');
    for (size_t k = 0; k < rest.size(); ++k) rest[k] = u16(units, (i + k) * 2);
    const size_t ascii_end = out.size();
    out += utf16_to_utf8(rest);
    // Replacing bytes after the conversion is enough, since "/" and NUL do not occur inside a
    // multi-byte UTF-8 sequence.
    std::replace_if(
        out.begin() + static_cast<std::ptrdiff_t>(ascii_end), out.end(),
        [](char c) { return c == '/' || c == '\0'; }, '_');
    return out;
}

// Compares undecoded UTF-16LE with ASCII, which spares building a string for each stream name. Any
// unit from 128 up is a mismatch.
bool ascii_equal_ci(std::span<const uint8_t> units, std::string_view ascii) {
    if (units.size() != ascii.size() * 2) return false;
    for (size_t i = 0; i < ascii.size(); ++i) {
        uint16_t u = u16(units, i * 2);
        if (u >= 128) return false;
        auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(u) != lower(static_cast<unsigned char>(ascii[i]))) return false;
    }
    return true;
}

bool name_equal_ci(const std::string& name, std::string_view ascii) {
    return name.size() == ascii.size() &&
           std::equal(name.begin(), name.end(), ascii.begin(), [](char a, char b) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(a) == lower(b);
           });
}

// Decides which name keeps the slot in offer_name: combined Win32 and DOS first, then POSIX, then
// Win32. A DOS-only name (2) would rank lowest, but parse_file_record skips those.
int namespace_rank(uint8_t ns) {
    switch (ns) {
        case 3:
            return 3;
        case 0:
            return 2;
        case 1:
            return 1;
        default:
            return 0;
    }
}

// Calls `visit(offset, length)` for each attribute of a fixed-up record, with the stop rules:
// end marker, a length under 16, or an attribute running past the record.
template <typename Visit>
void walk_attributes(std::span<const uint8_t> record, size_t min_left, Visit visit) {
    if (record.size() < 24) return;
    // The record header gives the offset of the first attribute at 20.
    size_t off = u16(record, 20);
    while (off <= record.size() && record.size() - off >= min_left && record.size() - off >= 8) {
        uint32_t type = u32(record, off);
        if (type == kAttrEnd) break;
        uint32_t len = u32(record, off + 4);
        // The minimum of 16 makes the walk move forward and lets visitors read the common
        // attribute header, up to the name offset at 10, without checks of their own.
        if (len < 16 || len > record.size() - off) break;
        visit(type, record.subspan(off, len));
        off += len;
    }
}

}  // namespace

std::optional<FileRecordLayout> detect_file_record_layout(std::span<const uint8_t> bytes) {
    if (bytes.size() < 512 || !has_file_signature(bytes)) return std::nullopt;
    uint32_t size = u32(bytes, 28);
    // An unfamiliar size field is replaced by 1024, and the fixups below then show whether that
    // fits.
    if (size != 512 && size != 1024 && size != 2048 && size != 4096) size = 1024;
    if (bytes.size() < size) return std::nullopt;
    std::vector<uint8_t> copy(size);
    // The stride is found by trial: the first one at which the fixups match wins. Each trial
    // starts from a fresh copy, because a failed one may already have changed some bytes.
    for (uint32_t stride : {512u, 4096u, 1024u, 2048u}) {
        if (stride > size || size % stride != 0) continue;
        std::copy_n(bytes.begin(), size, copy.begin());
        if (apply_record_fixups(copy, stride)) return FileRecordLayout{size, stride};
    }
    return std::nullopt;
}

// NTFS overwrites the last two bytes of each stride with a sequence number and keeps the real ones
// in an array in the header. This checks the number and puts the bytes back, so it must run once
// per record and before other fields are read. With 1024 bytes and a stride of 512 the array has 3
// entries, and offsets 510 and 1022 are restored.
bool apply_record_fixups(std::span<uint8_t> record, uint32_t stride) {
    if (record.size() < 8 || stride < 512 || !has_file_signature(record)) return false;
    size_t array_at = u16(record, 4);
    size_t entries = u16(record, 6);
    if (entries <= 1 || array_at + entries * 2 > record.size()) return false;
    uint16_t sequence = u16(record, array_at);
    for (size_t i = 1; i < entries; ++i) {
        size_t end = i * stride;
        if (end > record.size()) return false;
        // A differing number means that this stride was not written together with the rest, so the
        // record is refused.
        if (u16(record, end - 2) != sequence) return false;
        record[end - 2] = record[array_at + i * 2];
        record[end - 1] = record[array_at + i * 2 + 1];
    }
    return true;
}

// Each run has a header byte, whose low half gives the width of the length and whose high half
// that of the start, which is relative to the previous run. Bytes 21 18 34 56 mean 0x18 clusters
// at 0x5634; a following 11 05 FE means 5 clusters at 0x5634 - 2 = 0x5632. Reading stops at a zero
// header or a malformed run, and the runs before it are kept.
std::vector<DataRun> parse_data_runs(std::span<const uint8_t> bytes) {
    std::vector<DataRun> runs;
    uint64_t cluster = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        uint8_t header = bytes[at];
        size_t len_size = header & 0x0F;
        size_t off_size = header >> 4;
        if (header == 0 || len_size == 0 || len_size > 8 || off_size > 8) break;
        if (1 + len_size + off_size > bytes.size() - at) break;
        uint64_t length = 0;
        for (size_t i = 0; i < len_size; ++i) length |= uint64_t{bytes[at + 1 + i]} << (8 * i);
        // A run without a start is a hole: it takes no disk space, so it is left out and does not
        // move `cluster`.
        if (off_size > 0) {
            uint64_t raw = 0;
            for (size_t i = 0; i < off_size; ++i) {
                raw |= uint64_t{bytes[at + 1 + len_size + i]} << (8 * i);
            }
            // Copies the sign bit upwards, so a one-byte FE becomes -2. Eight-byte values are
            // already full, and shifting by 64 would be undefined.
            if (off_size < 8 && (raw >> (8 * off_size - 1)) & 1)
                raw |= ~uint64_t{0} << (8 * off_size);
            cluster += raw;  // two's complement: adding a sign-extended delta
            // A run that is not usable is left out, but `cluster` keeps its value, since the next
            // start is relative to it.
            if (static_cast<int64_t>(cluster) > 0 && length != 0) runs.push_back({cluster, length});
        }
        at += 1 + len_size + off_size;
    }
    return runs;
}

FileTableParser::FileTableParser(FileRecordLayout layout, uint64_t cluster_size, uint64_t max_slots)
    : layout_(layout), cluster_size_(cluster_size), max_slots_(std::min(max_slots, kMaxRecords)) {
    // Address space only: pages are touched as slots fill, so a claimed size costs nothing.
    records_.reserve(std::min<uint64_t>(max_slots_, 8'000'000));
    prefer_huge_pages(records_.data(), records_.capacity() * sizeof(MftRecord));
}

// Takes over the map of records in use and lowers the slot limit to just past the last one marked,
// so the unused tail of the table need not be kept.
void FileTableParser::use_bitmap(std::vector<uint8_t> bitmap) {
    uint64_t marked_end = 0;  // one past the last record marked in use
    for (size_t at = bitmap.size(); at > 0; --at) {
        if (bitmap[at - 1] != 0) {
            // The highest set bit gives the end: byte 2 with value 0x05 has 29 leading zeros as a
            // 32-bit number, so 16 + 32 - 29 = 19, one past record 18. A map without any bit
            // leaves the limit at 0.
            marked_end = (at - 1) * 8 + 32 - static_cast<unsigned>(__builtin_clz(bitmap[at - 1]));
            break;
        }
    }
    max_slots_ = std::min(max_slots_, marked_end);
    bitmap_ = std::move(bitmap);
    has_bitmap_ = true;
}

void FileTableParser::note_readable(uint32_t number, bool readable) {
    // Without a map each record counts as marked. With one, a record beyond its end counts as
    // unmarked.
    const bool marked = !has_bitmap_ || (number / 8 < bitmap_.size() &&
                                         (bitmap_[number / 8] >> (number % 8) & 1) != 0);
    // Unmarked records neither extend nor break a run of unreadable ones, as free slots may hold
    // anything.
    if (!marked) return;
    if (readable) {
        unreadable_run_ = 0;
        return;
    }
    if (++unreadable_run_ < kUnreadableRunLimit) return;
    if (has_bitmap_) {
        // The run ends at this record and covers 4096 of them: at number 5000 it began at 905.
        damage_ = "records " + std::to_string(number + 1 - kUnreadableRunLimit) + " to " +
                  std::to_string(number) + " are marked in use but cannot be read";
    } else {
        // The counter has already moved past this record, so the limit falls right behind it.
        max_slots_ = counter_;  // without a map, a long unreadable stretch ends the table
    }
}

// Cuts the chunk into records and repairs them in place, so the caller's buffer is changed. Chunks
// may end anywhere: with 1024-byte records, a chunk of 1500 bytes leaves 476 in carry_, and the
// next one supplies the other 548. carry_ is thus shorter than a record between calls.
void FileTableParser::parse_record_chunk(std::span<uint8_t> chunk) {
    const size_t size = layout_.record_size;
    if (size == 0) return;
    if (!carry_.empty()) {
        size_t need = size - carry_.size();
        if (chunk.size() < need) {
            carry_.insert(carry_.end(), chunk.begin(), chunk.end());
            return;
        }
        carry_.insert(carry_.end(), chunk.begin(), chunk.begin() + need);
        chunk = chunk.subspan(need);
        if (!finished()) parse_file_record(carry_, static_cast<uint32_t>(counter_++));
        carry_.clear();
    }
    while (chunk.size() >= size && !finished()) {
        parse_file_record(chunk.first(size), static_cast<uint32_t>(counter_++));
        chunk = chunk.subspan(size);
    }
    if (!finished()) carry_.assign(chunk.begin(), chunk.end());
}

void FileTableParser::offer_name(MftRecord& slot, uint32_t number, Name&& name) {
    // The low 48 bits of a reference are the record number; the upper 16 are a reuse count. A
    // number that does not fit 32 bits is placed under the root, record 5.
    const uint64_t parent_number = name.parent_ref & 0xFFFF'FFFF'FFFF;
    const uint32_t parent = parent_number > 0xFFFF'FFFF ? 5 : static_cast<uint32_t>(parent_number);
    if (!slot.name.empty()) {
        // The same name under the same parent is one entry, so it must not become a link as well.
        if (parent == slot.parent && name.text == slot.name) return;
        // Every name is kept; the slot holds the best-ranked one, the others become links.
        if (namespace_rank(name.name_namespace) < namespace_rank(slot.name_namespace)) {
            links_.push_back({number, parent, std::move(name.text)});
            return;
        }
        // The new name ranks at least as high, so the old one moves to the links together with its
        // parent. On a tie the later name takes the slot.
        links_.push_back({number, slot.parent, std::move(slot.name)});
    }
    slot.name = std::move(name.text);
    slot.name_namespace = name.name_namespace;
    slot.parent = parent;
}

void FileTableParser::parse_file_record(std::span<uint8_t> record, uint32_t number) {
    if (records_.size() <= number) {
        // Grown in steps and trimmed at the end: a resize per record costs more than parsing.
        size_t step = std::max<size_t>(records_.size() / 2, 4096);
        records_.resize(std::max<size_t>(size_t{number} + 1, records_.size() + step));
    }
    // records_ runs ahead of what has been parsed, so the true end is tracked here for take_table.
    // Unreadable and free records count too, which keeps the index equal to the record number.
    slot_count_ = std::max<size_t>(slot_count_, size_t{number} + 1);
    // The fixups come first, as any field may span a restored position. 48 bytes cover the header
    // fields read below, the last of which is the base reference at 32.
    const bool readable = apply_record_fixups(record, layout_.stride) && record.size() >= 48;
    note_readable(number, readable);
    if (!readable) return;
    const uint16_t flags = u16(record, 22);
    // Bit 0 marks a record in use. A deleted one may still hold old names and sizes, so its slot
    // stays empty.
    if ((flags & 1) == 0) return;

    // Sizes and names are gathered locally first, because the base reference decides afterwards
    // which slot they belong to.
    uint64_t size = 0;
    bool bad_clusters = false;
    names_.clear();
    walk_attributes(record, 16, [&](uint32_t type, std::span<const uint8_t> attr) {
        const bool non_resident = attr[8] != 0;
        const size_t name_units = attr[9];
        const size_t name_at = u16(attr, 10);
        if (type == kAttrFileName && !non_resident && name_units == 0 && attr.size() >= 24) {
            size_t value_len = u32(attr, 16);
            size_t value_at = u16(attr, 20);
            // The fixed part of the value ends with the name length at 64 and the namespace at 65,
            // so a shorter value has no name to read.
            if (value_len <= 65 || value_at > attr.size() || value_len > attr.size() - value_at) {
                return;
            }
            auto value = attr.subspan(value_at, value_len);
            size_t units = value[64];
            uint8_t ns = value[65];
            // A DOS-only name is the short alias of another name in the record; keeping it would
            // list the file twice.
            if (ns == 2 || units == 0 || 66 + units * 2 > value.size()) return;
            Name name{decode_name(value.subspan(66, units * 2)), u64(value, 0), ns};
            if (name_equal_ci(name.text, "$BadClus")) bad_clusters = true;
            names_.push_back(std::move(name));
        } else if (type == kAttrData) {
            if (name_units > 0) {
                if (name_at > attr.size() || name_units * 2 > attr.size() - name_at) return;
                auto units = attr.subspan(name_at, name_units * 2);
                // The bad-cluster stream is nominally as large as the volume, so counting it would
                // swamp the real sizes.
                if (ascii_equal_ci(units, "$Bad") || ascii_equal_ci(units, "Bad")) return;
            }
            // All other streams of a file add up, named ones included. A resident stream counts
            // with its value length.
            if (!non_resident) {
                if (attr.size() >= 20) size = sat_add(size, u32(attr, 16));
            } else if (attr.size() >= 64) {
                const uint16_t aflags = u16(attr, 12);
                // A stream that is neither compressed nor sparse counts with its allocated size at
                // 40. For the other two that field can include space not taken on disk, so the
                // clusters of the actual runs are added up: 3 clusters of 4096 give 12288.
                if ((aflags & 0x8001) == 0) {
                    size = sat_add(size, u64(attr, 40));
                } else {
                    size_t runs_at = u16(attr, 32);
                    if (runs_at >= attr.size()) return;
                    uint64_t clusters = 0;
                    for (const DataRun& run : parse_data_runs(attr.subspan(runs_at))) {
                        clusters = sat_add(clusters, run.length);
                    }
                    size = sat_add(size, sat_mul(clusters, cluster_size_));
                }
            }
        }
    });
    if (bad_clusters) size = 0;

    const uint64_t base_ref = u64(record, 32);
    if (base_ref != 0) {
        // Extension record: its streams and names belong to the base record.
        ++extension_records_;
        // A base number that needs more than 32 bits has no slot here, so the extension is
        // dropped.
        if ((base_ref >> 32) & 0xFFFF) return;
        const uint32_t base = static_cast<uint32_t>(base_ref);
        // Extensions can come before or after their base. If the base is already filled in, they
        // are merged at once; otherwise they wait in pending_extensions_ until its number comes
        // up.
        if (base < records_.size() && records_[base].in_use) {
            records_[base].size = sat_add(records_[base].size, size);
            for (Name& name : names_) offer_name(records_[base], base, std::move(name));
        } else if (size != 0 || !names_.empty()) {
            Pending& pending = pending_extensions_[base];
            pending.size = sat_add(pending.size, size);
            for (Name& name : names_) pending.names.push_back(std::move(name));
        }
        return;
    }

    // The reference stays valid to the end, since offer_name adds to links_ but does not resize
    // records_.
    MftRecord& slot = records_[number];
    slot.in_use = true;
    slot.is_dir = (flags & 2) != 0;
    slot.size = sat_add(slot.size, size);
    for (Name& name : names_) offer_name(slot, number, std::move(name));
    // Collects what extensions left while this record was still ahead, then forgets it so that it
    // is not added twice.
    if (pending_extensions_.empty()) return;
    if (auto it = pending_extensions_.find(number); it != pending_extensions_.end()) {
        slot.size = sat_add(slot.size, it->second.size);
        for (Name& name : it->second.names) offer_name(slot, number, std::move(name));
        pending_extensions_.erase(it);
    }
}

// Ends the parse and gives the records away, so the parser is spent afterwards. Extensions whose
// base never turned up are discarded. Links are turned into entries only now, because the size of
// a file can grow until the last extension is read; each link carries that full size.
NtfsFileTable FileTableParser::take_table() {
    pending_extensions_.clear();
    records_.resize(slot_count_);
    NtfsFileTable table;
    table.extension_records = extension_records_;
    for (Link& link : links_) {
        // The volume's own records (below 16) never have further names a user made.
        if (link.record < 16 || link.record >= records_.size() || !records_[link.record].in_use) {
            continue;
        }
        const MftRecord& base = records_[link.record];
        table.links.push_back({.name = std::move(link.name),
                               .size = base.size,
                               .parent = link.parent,
                               .in_use = true,
                               .is_dir = base.is_dir});
    }
    // Swapping with an empty vector frees the memory, which clear() would not.
    std::vector<Link>().swap(links_);
    table.records = std::move(records_);
    return table;
}

// Record 5 is the root folder, where the parent chains end. A table without it cannot be made into
// a tree.
Result<std::vector<MftRecord>> require_root_record(std::vector<MftRecord> records) {
    if (records.size() <= 5 || !records[5].in_use) {
        return Error{"file table has no root directory"};
    }
    return records;
}

Result<NtfsFileTable> require_root_record(NtfsFileTable table) {
    Result<std::vector<MftRecord>> records = require_root_record(std::move(table.records));
    if (!records) return records.error();
    table.records = std::move(records).value();
    return table;
}

namespace {

// Relaxed order is enough for a plain stop flag that guards no other data.
bool cancelled(const std::atomic<bool>& cancel) { return cancel.load(std::memory_order_relaxed); }

Error cancelled_error() { return Error{"cancelled"}; }

// The table's map of records in use (record 0's unnamed bitmap), at most `max_bytes` of it; none
// when record 0 has none or it cannot be read.
std::optional<std::vector<uint8_t>> read_table_bitmap(const VolumeSource& volume,
                                                      std::span<const uint8_t> record0,
                                                      uint64_t cluster, uint64_t max_bytes) {
    std::optional<std::vector<uint8_t>> out;
    walk_attributes(record0, 16, [&](uint32_t type, std::span<const uint8_t> attr) {
        // The first unnamed bitmap that can be read is taken; later ones are ignored.
        if (type != kAttrBitmap || attr[9] != 0 || out) return;
        if (attr[8] == 0) {
            if (attr.size() < 24) return;
            const size_t length = u32(attr, 16);
            const size_t at = u16(attr, 20);
            if (at > attr.size() || length > attr.size() - at) return;
            out.emplace(attr.begin() + at,
                        attr.begin() + at + std::min<uint64_t>(length, max_bytes));
            return;
        }
        if (attr.size() < 64 || u16(attr, 32) >= attr.size()) return;
        // The length at 48 is that of the data, while the runs are rounded up to whole clusters.
        const uint64_t want = std::min(u64(attr, 48), max_bytes);
        std::vector<uint8_t> bytes;
        for (const DataRun& run : parse_data_runs(attr.subspan(u16(attr, 32)))) {
            if (bytes.size() >= want) break;
            const uint64_t take = std::min(sat_mul(run.length, cluster), want - bytes.size());
            const size_t before = bytes.size();
            bytes.resize(before + take);
            auto got = volume.read_at(sat_mul(run.start_cluster, cluster),
                                      std::span(bytes.data() + before, take));
            // A short or failed read leaves `out` empty. Half a map would be worse than none, as
            // use_bitmap would cut the table at its end.
            if (!got || *got != take) return;
        }
        out = std::move(bytes);
    });
    return out;
}

// First attempt: boot sector, record 0, its runs, then the runs themselves.
Result<NtfsFileTable> read_raw_volume(const std::string& source, const std::atomic<bool>& cancel) {
    auto volume = VolumeSource::open(source);
    if (!volume) return volume.error();

    std::vector<uint8_t> boot(512);
    auto got = volume->read_at(0, boot);
    // Besides the name at offset 3, this demands sectors of at least 512 bytes (high byte 2 or
    // more) and a cluster size that is not zero, as later steps multiply by both.
    if (!got || *got < boot.size() || std::memcmp(boot.data() + 3, "NTFS    ", 8) != 0 ||
        boot[12] < 2 || boot[13] == 0) {
        return Error{"not NTFS"};
    }
    const uint64_t sector = u16(boot, 11);
    // Values above 0x80 encode clusters of 2^(256 - value) sectors.
    const uint64_t sectors_per_cluster =
        boot[13] <= 0x80 ? boot[13] : uint64_t{1} << std::min(256 - boot[13], 31);
    // With 512-byte sectors, a field of 8 gives 4096 bytes. 0xF4 gives 2^12 sectors, so 2 MiB.
    const uint64_t cluster = sector * sectors_per_cluster;
    const uint64_t table_start = sat_mul(cluster, u64(boot, 48));

    // 4096 bytes hold the largest record size that the detection accepts.
    std::vector<uint8_t> head(4096);
    got = volume->read_at(table_start, head);
    if (!got) return Error{"volume read failed " + got.error().message, got.error().code};
    head.resize(*got);
    auto layout = detect_file_record_layout(head);
    if (!layout) return Error{"unrecognized file-table record format"};
    // record0 points into `head`, which must not be resized from here on. The detection worked on
    // a copy, so the fixups are still to be applied.
    std::span<uint8_t> record0(head.data(), layout->record_size);
    if (!apply_record_fixups(record0, layout->stride)) {
        return Error{"unrecognized file-table record format"};
    }

    std::vector<DataRun> runs;
    std::optional<uint64_t> valid_length;
    walk_attributes(record0, 64, [&](uint32_t type, std::span<const uint8_t> attr) {
        if (type != kAttrData || attr[8] == 0 || attr[9] != 0 || attr.size() < 64) return;
        size_t runs_at = u16(attr, 32);
        if (runs_at >= attr.size()) return;
        // The valid length is taken from the first piece of the data attribute; further pieces
        // contribute runs only.
        if (!valid_length) valid_length = u64(attr, 56);
        auto more = parse_data_runs(attr.subspan(runs_at));
        runs.insert(runs.end(), more.begin(), more.end());
    });
    if (runs.empty()) return Error{"file table has no data runs"};

    // Bound everything by what the volume can hold, so a hostile table cannot grow memory.
    uint64_t runs_bytes = 0;
    for (const DataRun& run : runs) {
        uint64_t end = sat_mul(sat_add(run.start_cluster, run.length), cluster);
        // A volume size of 0 turns this check off, as there is nothing to compare with.
        if (volume->size() != 0 && end > volume->size()) {
            return Error{"file table runs past the end of the volume"};
        }
        runs_bytes = sat_add(runs_bytes, sat_mul(run.length, cluster));
    }
    // The smallest of three bounds counts: the runs, the valid length and the volume size. It
    // limits both the slots and the bytes read.
    uint64_t limit = runs_bytes;
    if (valid_length) limit = std::min(limit, *valid_length);
    if (volume->size() != 0) limit = std::min(limit, volume->size());

    FileTableParser parser(*layout, cluster, limit / layout->record_size);
    // One bit per record, rounded up: 1001 records need 126 bytes.
    const uint64_t bitmap_bytes = (limit / layout->record_size + 7) / 8;
    if (auto bitmap = read_table_bitmap(*volume, record0, cluster, bitmap_bytes)) {
        parser.use_bitmap(std::move(*bitmap));
    }
    std::vector<uint8_t> buffer(kChunkBytes);
    std::unordered_set<uint64_t> read_starts;
    uint64_t read_total = 0;
    for (const DataRun& run : runs) {
        if (parser.finished()) break;
        // A start cluster seen before is skipped, so a list that repeats a run does not have it
        // parsed again under new numbers.
        if (!read_starts.insert(run.start_cluster).second) continue;
        if (cancelled(cancel)) return cancelled_error();
        uint64_t offset = sat_mul(run.start_cluster, cluster);
        uint64_t remaining = sat_mul(run.length, cluster);
        while (remaining > 0 && read_total < limit && !parser.finished()) {
            if (cancelled(cancel)) return cancelled_error();
            // A read may return less than wanted; the position moves by what arrived, and the
            // parser carries a split record over, also from one run to the next.
            size_t want = std::min({kChunkBytes, remaining, limit - read_total});
            auto n = volume->read_at(offset, std::span(buffer.data(), want));
            if (!n) return Error{"volume read failed " + n.error().message, n.error().code};
            // The runs promise more bytes here, so an early end is an error, unlike in
            // read_table_file.
            if (*n == 0) return Error{"volume read failed: unexpected end"};
            parser.parse_record_chunk(std::span(buffer.data(), *n));
            offset += *n;
            remaining -= *n;
            read_total += *n;
        }
    }
    // Damage is recorded only when a bitmap was found, because only then is it known that the
    // unreadable records should exist.
    if (parser.damage()) return Error{"file table damaged: " + *parser.damage()};
    return require_root_record(parser.take_table());
}

// Second attempt: the "$MFT" file of the mount, read from start to end.
Result<NtfsFileTable> read_table_file(const std::string& path, const std::atomic<bool>& cancel) {
    auto file = VolumeSource::open(path);
    if (!file) return Error{"cannot read $MFT " + os_error(file.error().code, "").message};
    std::vector<uint8_t> head(4096);
    auto got = file->read_at(0, head);
    if (!got || *got < 512) {
        return Error{"$MFT read failed " + (got ? std::string("short read") : got.error().message)};
    }
    head.resize(*got);
    auto layout = detect_file_record_layout(head);
    if (!layout) return Error{"unrecognized file-table record format"};

    // No boot sector is read on this path, so clusters are taken as 4096 bytes. That affects the
    // sizes of compressed and sparse streams. Without a bitmap, a long unreadable stretch ends the
    // table quietly.
    FileTableParser parser(*layout, 4096, file->size() / layout->record_size);
    std::vector<uint8_t> buffer(kChunkBytes);
    uint64_t offset = 0;
    while (!parser.finished()) {
        if (cancelled(cancel)) return cancelled_error();
        auto n = file->read_at(offset, buffer);
        if (!n) return Error{"$MFT read failed " + n.error().message, n.error().code};
        if (*n == 0) break;
        parser.parse_record_chunk(std::span(buffer.data(), *n));
        offset += *n;
    }
    return require_root_record(parser.take_table());
}

}  // namespace

// Tries the raw volume, then the table file. The first error is returned when there is no mount
// point or no such file to turn to; once the second attempt runs, its result replaces the first,
// errors included. A cancelled first attempt does not start the second.
Result<NtfsFileTable> read_ntfs_file_table(const NtfsVolume& volume,
                                           const std::atomic<bool>& cancel) {
    auto first = read_raw_volume(volume.source, cancel);
    if (first) return first;
    if (cancelled(cancel)) return cancelled_error();
    if (volume.mount_point.empty()) return first;
    std::string table_file = mft_file_path(volume.mount_point);
    if (::access(table_file.c_str(), F_OK) != 0) return first;
    return read_table_file(table_file, cancel);
}

}  // namespace tovimar
