#pragma once
// The desktop's own thumbnails: the shared thumbnail cache other programs fill (read only) and
// the installed thumbnailer programs (`.thumbnailer` files).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovimar {

// The file URI thumbnail caches name files by: "file://" and the absolute path with each byte
// outside A–Z a–z 0–9 and "!$&'()*+,-./:=@_~" written "%XX".
std::string thumbnail_file_uri(std::string_view absolute_path);

// A PNG of $XDG_CACHE_HOME/thumbnails/{xx-large,x-large,large} (largest first) for the file
// whose Thumb::URI and Thumb::MTime (`mtime`, whole seconds) still match; none otherwise.
std::optional<std::string> shared_thumbnail_file(const std::string& absolute_path, int64_t mtime);

// Runs the first installed thumbnailer for `mime_type` ($XDG_DATA_HOME and $XDG_DATA_DIRS
// `thumbnailers`; TryExec checked; Exec's %i %o %s %u filled into an argument vector) to write a
// PNG of at most `size` pixels to `output`. False when none is installed, it fails, it writes no
// file or it is still running at `budget` (it is then ended).
bool run_thumbnailer(const std::string& absolute_path, const std::string& mime_type, int size,
                     const std::string& output, std::chrono::milliseconds budget);

}  // namespace tovimar
