#pragma once
// Turning texts already shown in one language into another, for views built before a language
// change: a shown text is looked up among the `from` texts of the table and replaced by its row's
// `to` text. Texts the table does not hold (names, paths, composed messages) stay.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tovimar {

class Retranslation {
public:
    Retranslation(uint8_t from, uint8_t to);
    std::optional<std::string> operator()(std::string_view shown) const;

private:
    uint8_t to_;
    std::unordered_map<std::string_view, std::string_view> keys_;  // shown text → English key
};

}  // namespace tovimar
