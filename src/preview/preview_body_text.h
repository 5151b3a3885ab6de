#pragma once
// The texts the preview body builds from its item: text pages of 80 lines, archive entry names cut
// to their shown width, the header's title and the pin's tooltip.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/preview_limits.h"

namespace tovimar {

inline constexpr size_t kArchiveNameShownChars = 72;

// Tabs become `tab_size` spaces (0 counts as 1, at most 16).
std::string expand_preview_tabs(std::string text, int64_t tab_size);

struct TextPage {
    std::string text;
    uint32_t page = 1;   // the page shown, clamped to the count
    uint32_t count = 1;  // at least 1
};

// Page `page` of the text at 80 lines a page (a CR before an LF is dropped, a final line break
// adds no line); a page of 0 shows the first one.
TextPage text_preview_page(const std::string& text, uint32_t page);

// The first 72 characters and "…" for a longer name.
std::string shown_archive_entry_name(const std::string& name);

// The header title: the file name of the path, or the whole path when it has none; none when
// there is no path or it is empty (the caller shows "Preview").
std::optional<std::string> preview_header_title(const std::optional<std::string>& path);

// "Unpin preview" while pinned, else "Pin preview" (translated).
std::string pin_tooltip(bool pinned);

}  // namespace tovimar
