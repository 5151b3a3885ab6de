#pragma once
// Where rendered PDF pages and video frames are cached: one PNG per page or frame under the
// "media-preview" cache folder of Data, named so an unchanged file finds its render again.

#include <cstdint>
#include <string>

namespace tovimar {

// "{kind}-{key:016x}-{variant}.png" in the media-preview folder, which is created first (a
// failure is left to the render that writes the file). `kind` is "pdf" or "vid"; the key mixes
// the FNV-1a hash of the path's UTF-8 text, its mtime in seconds and the variant.
std::string media_preview_png_path(const std::string& kind, const std::string& local_file,
                                   uint32_t variant);

}  // namespace tovimar
