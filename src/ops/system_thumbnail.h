#pragma once
// Thumbnails of files as the desktop makes them, for the preview panel and quick look: the shared
// thumbnail cache, the picture itself, an installed thumbnailer, else the type's icon; written as
// PNG files into `cache/thumbs` in Data.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ops/shell_icon_cache.h"
#include "platform/result.h"

namespace tovimar {

// PNG bytes of an RGBA image (top row first): 8-bit RGBA, the image data in stored deflate
// blocks of at most 65535 bytes.
std::string write_png_file(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

// Flags of an image request: a bigger image than asked is fine; only the type's icon.
inline constexpr uint32_t kThumbnailBiggerOk = 0x1;
inline constexpr uint32_t kThumbnailIconOnly = 0x4;

// How long a thumbnail may take before its caller stops waiting (and a thumbnailer is ended).
inline constexpr std::chrono::milliseconds kThumbnailBudget{3000};

// The item's image within `size` × `size`: the shared cache's thumbnail, the decoded picture,
// a thumbnailer's output, else the type's icon (only the icon with kThumbnailIconOnly); none
// without the program's icon service or when nothing gives one. Waits on disk and child programs.
std::optional<IconImage> shell_thumbnail_bitmap(const std::string& path, uint32_t size,
                                                uint32_t flags);

// "{thumbs folder}/{SipHash-1-3 of the path, 0xFF and the modification second}.png".
std::string thumbnail_cache_path(const std::string& path, std::optional<int64_t> mtime);

// The PNG of the file's 512 px thumbnail in the thumbnail cache, or "not a file", "shell
// thumbnail failed", "thumbnail timed out" (after kThumbnailBudget), "mkdir thumbs: {e}",
// "write PNG: {e}". Waits: call it on a worker. Answers are remembered per path and
// modification time, so an edited file gets a new thumbnail; one job runs per file at a time.
Result<std::string> system_thumbnail_png(const std::string& path);

}  // namespace tovimar
