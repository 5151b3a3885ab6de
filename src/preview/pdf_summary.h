#pragma once
// The PDF summary: version, estimated page count, title and author, from the first 8 MiB.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Fails with the prefix reader's texts, or when the "%PDF-" header is missing.
Result<std::string> pdf_preview_text(const std::string& path, bool thumbnail_shown);

// The largest "/Count" of a page-tree object ("/Type /Pages") whose whole 120-byte window lies in
// the text.
std::optional<uint32_t> pdf_page_count_estimate(std::string_view text);

// The literal string after the first `key` ("/Title", "/Author"), at most 120 characters.
std::optional<std::string> pdf_info_string(std::string_view text, std::string_view key);

}  // namespace tovimar
