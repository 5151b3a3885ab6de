#pragma once
// The media summary: the container told from the first 64 KiB.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tovimar {

// Fails with the prefix reader's texts.
Result<std::string> media_preview_text(const std::string& path, bool thumbnail_shown);

// "ISO BMFF (mp4/mov/m4a etc.)", "AVI", ... or "unknown/unrecognized container".
std::string_view media_container_kind(std::string_view bytes);

}  // namespace tovimar
