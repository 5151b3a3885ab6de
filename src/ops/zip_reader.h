#pragma once
// A ZIP file's central directory, read by our own reader: only the file's tail and the
// directory are read, so listing a large archive costs two reads.

#include <cstdint>
#include <string>
#include <vector>

#include "ops/archive_listing.h"
#include "platform/result.h"

namespace tovimar {

struct ArchiveEntry {
    // The entry's path, "/"-separated: from the Info-ZIP Unicode path field when it belongs to
    // the raw name, else the raw bytes (not always UTF-8). A folder entry ends with "/".
    std::string name;
    std::string raw_name;  // the bytes the archive holds
    uint64_t size = 0;     // uncompressed
    // What extraction needs.
    uint64_t compressed_size = 0;
    uint64_t local_header_offset = 0;
    uint32_t crc32 = 0;
    uint32_t external_attributes = 0;
    uint16_t method = 0;
    uint16_t flags = 0;
    bool operator==(const ArchiveEntry&) const = default;
};

// The entries in directory order, or an error text. A damaged directory yields the entries read
// before the damage. Entry sizes and offsets held in a ZIP64 extra field are taken from there.
// Data in front of the archive (a self-extractor) is allowed: offsets are read relative to where
// the directory really is.
Result<std::vector<ArchiveEntry>> read_zip_central_directory(const std::string& archive);

// One folder of the archive (inner path "" for the root): folders first, then by name as bytes.
// Row names are shown text (invalid UTF-8 replaced); inner paths keep the entry's bytes.
Result<std::vector<ArchiveListingRow>> list_archive_dir(const std::string& archive,
                                                        const std::string& inner);
// The same over entries already read.
std::vector<ArchiveListingRow> list_archive_entries(const std::vector<ArchiveEntry>& entries,
                                                    const std::string& inner);

// True only when the path is not empty and no "/"-separated part is empty, ".", "..", or holds
// a "\" or a ":".
bool is_safe_archive_entry_path(std::string_view inner);

}  // namespace tovimar
