/*
 * Picks one of two English keys by the count and the current language's code, then translates it
 * with the count filled in as "{n}".
 */
#include "data/plural_words.h"

#include <string>
#include <vector>

namespace tovimar {

std::string_view plural_key(std::uint64_t n, std::string_view one, std::string_view other) {
    const std::string_view code = language_code(current_language_column());
    if (code == "en" || code == "de") return n == 1 ? one : other;
    if (code == "fr") return n <= 1 ? one : other;
    return other;
}

std::string tr_count(std::uint64_t n, std::string_view one, std::string_view other,
                     std::initializer_list<NamedValue> pairs) {
    const std::string count = std::to_string(n);
    // The count leads the list, ahead of the caller's pairs.
    std::vector<NamedValue> all{{"n", count}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    return tr_named(plural_key(n, one, other), all);
}

}  // namespace tovimar
