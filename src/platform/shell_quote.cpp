/*
 * Makes text one shell word: it's becomes 'it'\''s', and empty text becomes ''.
 */
#include "platform/shell_quote.h"

namespace tovimar {

std::string posix_single_quote(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

}  // namespace tovimar
