#pragma once
// The Office summary: container, parts found by the ZIP scan, and the text of Word and ODF
// documents when their document part is stored uncompressed.

#include <string>

#include "platform/result.h"

namespace tovimar {

// Fails with the texts of the size query and the prefix reader.
Result<std::string> office_preview_text(const std::string& path);

}  // namespace tovimar
