/*
 * Turns entry facts into the bytes of ZIP headers, appending little-endian fields to a string the
 * caller writes out. A local header precedes an entry's data, directory records follow once sizes
 * and offsets are known, and the end records come last. A value too large for its classic field is
 * replaced there by a marker and held in a ZIP64 structure. Nothing is kept between calls.
 */
#include "ops/zip_records.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "data/utf8.h"
#include "ops/zip_format.h"

namespace tovimar {

namespace {

// The high byte names Unix as the host, which tells readers that the upper half of the external
// attributes holds a Unix mode.
constexpr uint16_t kMadeByUnix = (3 << 8) | 30;
constexpr uint16_t kNeeds = 20;
constexpr uint16_t kNeedsZip64 = 45;

// Low byte first: 0x1234 is stored as 34 12. The wider writers build on this one, so the byte
// order does not depend on the machine.
void put16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}
void put32(std::string& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}
void put64(std::string& out, uint64_t value) {
    put32(out, static_cast<uint32_t>(value & 0xFFFFFFFF));
    put32(out, static_cast<uint32_t>(value >> 32));
}

// A value equal to the marker counts as overflowing too, since a reader would take it as a pointer
// to the ZIP64 field.
bool overflows(uint64_t value) { return value >= kZip64Marker; }
uint32_t field32(uint64_t value) {
    return overflows(value) ? kZip64Marker : static_cast<uint32_t>(value);
}

// MS-DOS local time: date in the high half, time in the low; before 1980 reads as 1980.
uint32_t dos_date_time(time_t when) {
    tm local{};
    // tm_year counts from 1900. The fallback is month 1, day 1 with year and time zero: 1 January
    // 1980, midnight.
    if (!::localtime_r(&when, &local) || local.tm_year < 80) return (1 << 5 | 1) << 16;
    // 15 March 2024 gives 44 << 9 | 3 << 5 | 15 = 22639.
    const uint32_t date = static_cast<uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 |
                                                local.tm_mday);
    // Seconds have five bits and are stored halved, so an odd second is lost here; the timestamp
    // extra keeps it.
    const uint32_t time = static_cast<uint32_t>(local.tm_hour << 11 | local.tm_min << 5 |
                                                local.tm_sec / 2);
    return date << 16 | time;
}

// Info-ZIP's extended timestamp: the modification time in whole seconds, when it fits.
std::string timestamp_extra(time_t modified) {
    std::string extra;
    // Outside the signed 32-bit range the field is left out. That changes the header's length, so
    // `modified` must stay the same when a local header is rewritten in place.
    if (modified < std::numeric_limits<int32_t>::min() ||
        modified > std::numeric_limits<int32_t>::max()) {
        return extra;
    }
    put16(extra, kZipTimestampExtra);
    // Five bytes follow: a flag byte saying that only the modification time is present, then the
    // four-byte time.
    put16(extra, 5);
    extra.push_back(1);
    put32(extra, static_cast<uint32_t>(static_cast<int32_t>(modified)));
    return extra;
}

// The fields both headers share from the version needed to the name's length.
void put_common(std::string& out, const ZipRecordEntry& entry, bool zip64, uint32_t compressed,
                uint32_t size) {
    put16(out, zip64 ? kNeedsZip64 : kNeeds);
    put16(out, entry.flags);
    put16(out, entry.method);
    put32(out, dos_date_time(entry.modified));
    put32(out, entry.crc32);
    put32(out, compressed);
    put32(out, size);
    // The length field has 16 bits, so a name must not exceed 65,535 bytes.
    put16(out, static_cast<uint16_t>(entry.name.size()));
}

}  // namespace

uint16_t zip_name_flags(const std::string& name) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative and pass as
    // ASCII. An empty name counts as ASCII and gets no flag.
    const bool ascii = std::all_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return !ascii && is_valid_utf8(name) ? kZipFlagUtf8 : 0;
}

std::string zip_local_header(const ZipRecordEntry& entry) {
    std::string extra;
    // Uncompressed size first, the reverse of the classic fields. Both are written even when
    // small, so the length is the same before and after the sizes are known.
    if (entry.zip64_local) {
        put16(extra, kZip64Extra);
        put16(extra, 16);
        put64(extra, entry.size);
        put64(extra, entry.compressed_size);
    }
    extra += timestamp_extra(entry.modified);
    std::string out;
    out.reserve(kZipLocalHeaderSize + entry.name.size() + extra.size());
    put32(out, kZipLocalHeader);
    if (entry.zip64_local) {
        put_common(out, entry, true, kZip64Marker, kZip64Marker);
    } else {
        // These casts do not check the range: without `zip64_local` both sizes must fit in 32
        // bits.
        put_common(out, entry, false, static_cast<uint32_t>(entry.compressed_size),
                   static_cast<uint32_t>(entry.size));
    }
    put16(out, static_cast<uint16_t>(extra.size()));
    out += entry.name;
    out += extra;
    return out;
}

std::string zip_directory_record(const ZipRecordEntry& entry) {
    std::string zip64;
    // Only overflowing values go in, in the order readers expect. With a size of 5 GiB, a
    // compressed size of 1 GiB and offset 100, the field holds 8 bytes, and only the size is
    // marked in the record.
    for (const uint64_t value : {entry.size, entry.compressed_size, entry.local_header_offset}) {
        if (overflows(value)) put64(zip64, value);
    }
    std::string extra;
    if (!zip64.empty()) {
        put16(extra, kZip64Extra);
        put16(extra, static_cast<uint16_t>(zip64.size()));
        extra += zip64;
    }
    extra += timestamp_extra(entry.modified);
    std::string out;
    out.reserve(kZipDirectoryRecordSize + entry.name.size() + extra.size());
    put32(out, kZipDirectoryRecord);
    put16(out, kMadeByUnix);
    put_common(out, entry, !zip64.empty(), field32(entry.compressed_size), field32(entry.size));
    put16(out, static_cast<uint16_t>(extra.size()));
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    // The mode fills the upper 16 bits; the DOS directory bit below serves readers that ignore
    // Unix modes.
    put32(out, static_cast<uint32_t>(entry.mode) << 16 |
                   (S_ISDIR(entry.mode) ? kDosDirectoryAttribute : 0));
    put32(out, field32(entry.local_header_offset));
    out += entry.name;
    out += extra;
    return out;
}

std::string zip_directory_end(uint64_t entries, uint64_t directory_offset,
                              uint64_t directory_size) {
    const bool zip64 = entries >= kZip64CountMarker || overflows(directory_offset) ||
                       overflows(directory_size);
    std::string out;
    if (zip64) {
        // The ZIP64 record starts where the directory stops, so the returned bytes must be written
        // straight after the directory for the locator to be right.
        const uint64_t end_record_at = directory_offset + directory_size;
        put32(out, kZip64EndRecord);
        // The recorded size leaves out the 12 bytes of the signature and of this size field
        // itself.
        put64(out, kZip64EndRecordSize - 12);
        put16(out, kMadeByUnix);
        put16(out, kNeedsZip64);
        put32(out, 0);  // this disk
        put32(out, 0);  // the directory's disk
        put64(out, entries);
        put64(out, entries);
        put64(out, directory_size);
        put64(out, directory_offset);
        put32(out, kZip64Locator);
        put32(out, 0);
        put64(out, end_record_at);
        put32(out, 1);  // disks
    }
    // Capping keeps the cast from wrapping: 70,000 entries give the marker instead of 4,464.
    const uint16_t count = static_cast<uint16_t>(std::min<uint64_t>(entries, kZip64CountMarker));
    put32(out, kZipEndRecord);
    put16(out, 0);
    put16(out, 0);
    put16(out, count);
    put16(out, count);
    put32(out, field32(directory_size));
    put32(out, field32(directory_offset));
    put16(out, 0);  // comment
    return out;
}

}  // namespace tovimar
