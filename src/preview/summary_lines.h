#pragma once
// Lines shared by the preview summaries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovimar {

// "Size: {}" translated, with the size text.
std::string size_line(uint64_t bytes);

// "(first {} scanned)" translated, with the size of the summary prefix.
std::string first_scanned_line();

// The lines joined with line feeds.
std::string join_lines(const std::vector<std::string>& lines);

// `text` + "\n\nSystem thumbnail preview shown." when a thumbnail is shown beside it and the text
// does not already speak of one.
std::string with_thumbnail_note(std::string text, bool thumbnail_shown);

}  // namespace tovimar
