#pragma once
// Makes an NTFS file table fit for the name index: the volume's own system files are no hits,
// and a table whose folder tree cannot be trusted is refused, so the volume is walked instead.

#include <optional>
#include <string>

#include "preview/ntfs_reader.h"

namespace tovimar {

// Takes out of the table (marks free) the system records ($MFT … $Extend, the reserved records
// up to 15, everything under $Extend), every record whose folder chain does not reach the root,
// and the further names of such folders. Returns why the table is damaged: a folder cycle, a
// root that is no folder, or fewer than half of the records in use (extension records counted)
// lying under the root.
std::optional<std::string> check_ntfs_table(NtfsFileTable& table);

}  // namespace tovimar
