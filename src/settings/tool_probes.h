#pragma once
// The outside programs the Advanced page lists, and whether each is found. Every probe looks along
// PATH and a few folders (and may write out the stored search tools), so it runs off the UI thread.

#include <array>
#include <string_view>

namespace tovimar {

struct ToolRow {
    std::string_view name;     // shown as is
    std::string_view purpose;  // English key
    std::string_view missing;  // English key, shown in `warn`
};

inline constexpr std::array<ToolRow, 5> kToolRows{{
    {"fd", "Name search", "not found — name search falls back to a slower built-in walk"},
    {"rg", "Content search", "bundled rg; needed for content search"},
    {"pdftoppm / mutool", "PDF preview", "install poppler-utils or mupdf-tools to render PDFs"},
    {"ffmpeg", "Video thumbnails", "Missing — falls back to system thumbnails"},
    {"OpenSSH ssh / sftp", "Remote",
     "not found — remote folders are unavailable (install openssh-client)"},
}};

// Found flags in the order of `kToolRows`.
std::array<bool, kToolRows.size()> probe_tools();

}  // namespace tovimar
