#pragma once
// Chosen entries of a ZIP file, written under their inner paths into a folder by our own reader
// and zlib. Nothing is ever replaced and nothing lands outside the folder.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ops/zip_reader.h"
#include "platform/result.h"

namespace tovimar {

inline constexpr uint64_t kNoEntryLimit = std::numeric_limits<uint64_t>::max();

// Writes each named entry (names not in the archive are passed over; of two entries with one
// name, the later) below `destination`, making the folders of its inner path; a folder entry
// (ending in "/") makes its folder. Returns the number of files written. Every name, without a
// final "/", must pass is_safe_archive_entry_path. Stored and deflated entries only; the CRC is
// checked ("{name}: checksum mismatch"); an entry stops as soon as it inflates past its declared
// size or `max_entry_bytes`. Folders are entered without following links and each file is written
// under a temporary name, then renamed without replacing, so a taken name fails with "target
// already exists: {}" and a cut-short file never has the entry's name; link entries become plain
// files. A failed entry leaves no file and ends the call. The chosen entries are first checked
// with check_zip_entries_fit.
Result<uint64_t> extract_zip_entries(const std::string& archive,
                                     const std::vector<std::string>& names,
                                     const std::string& destination,
                                     uint64_t max_entry_bytes = kNoEntryLimit);

// Refuses, before anything is written, entries whose data overlaps another's (one entry's bytes
// reused by many, the shape of a ZIP bomb: "archive is malformed (overlapping entries)") and a
// declared total that `destination`'s file system has no room for (SpaceBudget's text).
Status check_zip_entries_fit(int archive_fd, uint64_t archive_size,
                             const std::vector<const ArchiveEntry*>& entries,
                             const std::string& destination);

// Where an entry's data starts in the archive (after its local header), checked to lie inside
// the file with its compressed size; an error text naming the entry otherwise.
Result<uint64_t> zip_entry_data_offset(int archive_fd, uint64_t archive_size,
                                       const ArchiveEntry& entry);

}  // namespace tovimar
