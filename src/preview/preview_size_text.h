#pragma once
// Sizes as the preview summaries print them, and the inline-image limit that uses them.

#include <cstdint>
#include <string>

namespace tovimar {

// "{n} B" below 1,024, "{:.1} KB" below 1,048,576, else "{:.1} MB". Not translated.
std::string format_preview_size(uint64_t bytes);

// True when the file is larger than the inline image limit; false when its size cannot be read.
bool is_image_too_large(const std::string& path);

// "image too large ({size} > {limit}); ..." translated, an unreadable size counted as 0.
std::string image_too_large_message(const std::string& path);

}  // namespace tovimar
