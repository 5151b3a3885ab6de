/*
 * Runs one loop over the raw bytes for both record kinds, steered by a table of field offsets, and
 * gathers a count and names.
 */
#include "preview/zip_entry_scan.h"

#include "data/utf8.h"
#include "preview/little_endian.h"
#include "preview/preview_limits.h"

namespace tovimar {
namespace {

struct RecordLayout {
    std::string_view signature;
    size_t fixed_size;   // bytes before the name
    size_t name_length;  // offsets of the u16 lengths
    size_t extra_length;
    size_t comment_length;  // 0: the record has none
};

constexpr RecordLayout kCentral{"PK\x01\x02", 46, 28, 30, 32};
constexpr RecordLayout kLocal{"PK\x03\x04", 30, 26, 28, 0};

void scan_records(std::string_view bytes, const RecordLayout& layout, ZipEntryScan& scan) {
    size_t pos = 0;
    while (pos + layout.fixed_size <= bytes.size()) {
        if (bytes.substr(pos, 4) != layout.signature) {
            ++pos;
            continue;
        }
        const size_t name_length = le16_at(bytes, pos + layout.name_length);
        const size_t name_start = pos + layout.fixed_size;
        // A record whose name is cut off by the end of the bytes stops the scan uncounted.
        if (name_start + name_length > bytes.size()) return;
        ++scan.count;
        // Nameless records, and those past the cap, still count.
        if (name_length > 0 && scan.names.size() < kZipNamesKept) {
            scan.names.push_back(to_valid_utf8(bytes.substr(name_start, name_length)));
        }
        // Steps over the variable fields so that signature bytes inside them do not match. A
        // central record with a 5-byte name, 4 extra bytes and no comment spans 46 + 5 + 4 = 55
        // bytes.
        size_t after = name_start + name_length + le16_at(bytes, pos + layout.extra_length);
        if (layout.comment_length) after += le16_at(bytes, pos + layout.comment_length);
        pos = after;
    }
}

}  // namespace

ZipEntryScan scan_zip_entry_names(std::string_view bytes) {
    ZipEntryScan scan;
    scan_records(bytes, kCentral, scan);
    if (scan.count == 0) scan_records(bytes, kLocal, scan);
    return scan;
}

bool starts_with_zip_signature(std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 4);
    return head == "PK\x03\x04" || head == "PK\x05\x06" || head == "PK\x07\x08";
}

}  // namespace tovimar
