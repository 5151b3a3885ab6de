#pragma once
// The pixel size of an image read from its header bytes, without decoding it.

#include <cstdint>
#include <optional>
#include <string>

namespace tovimar {

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const ImageSize&) const = default;
};

// PNG, GIF, BMP, JPEG (scanned in pieces up to its start of frame), WebP (VP8, VP8L, VP8X) and
// ICO; none for anything else, an unreadable file or a file that is not a regular file.
std::optional<ImageSize> sniff_image_size(const std::string& path);

}  // namespace tovimar
