/*
 * Turns byte counts into short texts and checks a file's size against the inline limit, calling
 * stat afresh each time, so the check and the message can see different sizes if the file changes
 * between them.
 */
#include "preview/preview_size_text.h"

#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "data/translation.h"
#include "preview/preview_limits.h"

namespace tovimar {
namespace {

std::optional<uint64_t> size_of(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link counts with the size of its target.
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

}  // namespace

std::string format_preview_size(uint64_t bytes) {
    char text[64];
    // The unit is chosen before rounding: 1,536 gives "1.5 KB", but 1,048,575 gives "1024.0 KB".
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
    } else if (bytes < 1'048'576) {
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1'048'576.0);
    }
    return text;
}

bool is_image_too_large(const std::string& path) {
    const auto size = size_of(path);
    // A file of exactly the limit still passes.
    return size && *size > kImageInlineLimit;
}

std::string image_too_large_message(const std::string& path) {
    const std::string size = format_preview_size(size_of(path).value_or(0));
    const std::string limit = format_preview_size(kImageInlineLimit);
    return tr_positional("image too large ({} > {}); inline decoding skipped. Use Open to view.",
                         {size, limit});
}

}  // namespace tovimar
