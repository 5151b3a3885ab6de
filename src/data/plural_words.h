#pragma once
// Texts that hold a count: each is written as two English keys, the singular ("delete {n} item")
// and the plural ("delete {n} items"), and the current language picks which one it translates.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/translation.h"

namespace tovimar {

// The English key to look up for a count of `n`: `one` where the current language puts `n` in
// its singular ("1 item"; French also "0 élément"), else `other`. Chinese, Japanese and Korean
// have one form, so they always take `other`.
std::string_view plural_key(std::uint64_t n, std::string_view one, std::string_view other);

// tr_named of the count's key with "{n}" filled by `n`, then the other pairs.
std::string tr_count(std::uint64_t n, std::string_view one, std::string_view other,
                     std::initializer_list<NamedValue> pairs = {});

}  // namespace tovimar
