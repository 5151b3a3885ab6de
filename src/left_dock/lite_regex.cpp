/*
 * Matches a small pattern language by recursion over pairs of pattern and text positions. Both
 * entry points build a Matcher, whose here() answers from a table or lets decide() work the pair
 * out through further here() calls. A search shares one Matcher between its starts, so what one
 * start settled serves the next.
 */
#include "left_dock/lite_regex.h"

#include <cstdint>
#include <vector>

namespace tovimar {

namespace {

class Matcher {
public:
    Matcher(std::span<const char32_t> pattern, std::span<const char32_t> text, bool end_anchored)
        : p_(pattern),
          t_(text),
          end_(end_anchored),
          memo_((pattern.size() + 1) * (text.size() + 1), kUnknown) {}

    bool here(size_t pi, size_t ti) {
        // The extra row and column stand for the ends of pattern and text. The table never grows,
        // so this reference outlives the recursion.
        int8_t& known = memo_[pi * (t_.size() + 1) + ti];
        if (known == kUnknown) known = decide(pi, ti) ? 1 : 0;
        return known == 1;
    }

private:
    static constexpr int8_t kUnknown = -1;

    bool first_matches(size_t pi, size_t ti) const {
        return ti < t_.size() && (p_[pi] == U'.' || p_[pi] == t_[ti]);
    }

    bool decide(size_t pi, size_t ti) {
        if (pi == p_.size()) return !end_ || ti == t_.size();
        // Only the second character is tested as an operator, so a leading "?" or "*" matches
        // itself.
        if (pi + 1 < p_.size() && p_[pi + 1] == U'?') {
            return here(pi + 2, ti) || (first_matches(pi, ti) && here(pi + 2, ti + 1));
        }
        if (pi + 1 < p_.size() && p_[pi + 1] == U'*') {
            // Tries the shortest run first: "a*ab" on "aab" fails with no "a" taken and matches
            // with one. The end of the text stops the loop.
            for (size_t k = ti;; ++k) {
                if (here(pi + 2, k)) return true;
                if (!first_matches(pi, k)) return false;
            }
        }
        return first_matches(pi, ti) && here(pi + 1, ti + 1);
    }

    std::span<const char32_t> p_;
    std::span<const char32_t> t_;
    bool end_;
    std::vector<int8_t> memo_;
};

}  // namespace

bool lite_regex_match_here(std::span<const char32_t> pattern, std::span<const char32_t> text,
                           bool end_anchored) {
    return Matcher(pattern, text, end_anchored).here(0, 0);
}

bool lite_regex_find(std::span<const char32_t> pattern, std::span<const char32_t> text,
                     bool start_anchored, bool end_anchored) {
    Matcher matcher(pattern, text, end_anchored);
    if (start_anchored) return matcher.here(0, 0);
    // The end itself is a valid start, so "x*" is found in an empty text.
    for (size_t start = 0; start <= text.size(); ++start) {
        if (matcher.here(0, start)) return true;
    }
    return false;
}

}  // namespace tovimar
