/*
 * Walks the text once; split at ':', ":a::b" gives "a" and "b", since an empty piece only moves
 * the start past its delimiter.
 */
#include "platform/split_text.h"

namespace tovimar {

std::vector<std::string_view> split_nonempty(std::string_view text, char delimiter) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t found = text.find(delimiter, start);
        const size_t end = found == std::string_view::npos ? text.size() : found;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace tovimar
