#pragma once
// The archive summary: format from the signature bytes, and for ZIP files the scanned entries.

#include <string>
#include <vector>

#include "platform/result.h"

namespace tovimar {

struct ArchiveSummary {
    std::string text;
    std::vector<std::string> entry_names;  // ZIP only: the first names, at most 100
};

// Reads the first 8 MiB, and a ZIP's central directory. Fails with the prefix reader's texts.
Result<ArchiveSummary> archive_preview_text(const std::string& path);

}  // namespace tovimar
