#pragma once
// A whole archive of any format libarchive reads, extracted into a folder. Hostile archives are
// held in the folder: entries with absolute or ".." paths and links pointing out of it are
// skipped and named, an existing file is never replaced, and a full disk, a read error or an
// entry that inflates past its declared size ends the archive and removes what it created.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/result.h"

namespace tovimar {

// How far an extraction has come.
struct ExtractProgress {
    uint64_t archive_bytes = 0;  // of the archive file, read so far
    uint64_t entries = 0;        // entries written
    bool operator==(const ExtractProgress&) const = default;
};
// Told after each entry and each block of data; it must be cheap.
using ExtractProgressSink = std::function<void(const ExtractProgress&)>;

// Extracts `archive` into `destination` (made with its parents when missing). Each file is
// written under a temporary name beside its own and takes its name only when whole; names are
// read as UTF-8 whatever the program's locale. Failure texts: skipped entries joined by "; " (the
// rest was extracted; an entry whose data fails its checksum is "{name}: checksum mismatch", one
// whose name cannot be converted "name cannot be converted: {name}"), or the text of the fault
// that ended the archive (nothing it created is left). Of two entries with one name the later
// wins. A ZIP is first checked with our directory reader:
// overlapping entry data and a declared total above the folder's free space refuse it; in other
// formats an entry declared larger than the free space ends the archive.
Status extract_archive(const std::string& archive, const std::string& destination,
                       const ExtractProgressSink& progress = {});

}  // namespace tovimar
