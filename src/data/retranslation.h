#pragma once
// Turning texts already shown in one language into another, for views built before a language
// change: a shown text is looked up among the `from` texts of the table and replaced by its row's
// `to` text. Texts the table does not hold (names, paths, composed messages) stay. Several keys
// may share a translation ("Größe": "Size" and "size"); a caller that remembers which key a text
// came from checks it with `shows` before falling back to `key_of`.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tovimar {

class Retranslation {
public:
    Retranslation(uint8_t from, uint8_t to);

    // The key a shown text translates (the first row's when several share the text).
    std::optional<std::string_view> key_of(std::string_view shown) const;
    // Whether `key` reads `shown` in the old language.
    bool shows(std::string_view key, std::string_view shown) const;
    // `key` in the new language.
    std::string turned(std::string_view key) const;

private:
    uint8_t from_;
    uint8_t to_;
    std::unordered_map<std::string_view, std::string_view> keys_;  // shown text → English key
};

}  // namespace tovimar
