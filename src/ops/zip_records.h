#pragma once
// The byte layout of the records a ZIP writer puts down: local headers, central directory
// records and the end records, ZIP64 forms where a size, offset or count needs them.

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace tovimar {

struct ZipRecordEntry {
    std::string name;  // a folder's ends with "/"
    uint16_t method = 0;
    uint16_t flags = 0;
    time_t modified = 0;
    uint32_t crc32 = 0;
    uint64_t compressed_size = 0;
    uint64_t size = 0;
    mode_t mode = 0;  // type and permission bits
    uint64_t local_header_offset = 0;
    // The local header carries both sizes in a ZIP64 field; decided before the data is written,
    // since the header's length cannot change afterwards.
    bool zip64_local = false;
};

// The flags a name needs: UTF-8 only for a name that is UTF-8 and not plain ASCII, so a name
// that is not UTF-8 keeps its bytes unflagged and readers give it back as it was.
uint16_t zip_name_flags(const std::string& name);

// Its length depends only on the name and `zip64_local`, so it can be written again in place
// once the data's checksum and sizes are known.
std::string zip_local_header(const ZipRecordEntry& entry);
std::string zip_directory_record(const ZipRecordEntry& entry);
// The end of the archive after its directory: the ZIP64 end record and locator too when the
// count, the directory's size or its offset do not fit the classic record.
std::string zip_directory_end(uint64_t entries, uint64_t directory_offset,
                              uint64_t directory_size);

}  // namespace tovimar
