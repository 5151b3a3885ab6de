#pragma once
// The pane filter: a substring, or a lite regex, matched case-insensitively unless smart case
// finds an upper-case letter in it.

#include <string>
#include <string_view>

namespace tovimar {

struct FilterSettings {
    std::string text;
    bool smart_case = false;
    bool regex = false;
};

// A filter prepared once for matching many names.
class CompiledFilter {
public:
    explicit CompiledFilter(const FilterSettings& settings);
    // `name_lower` is the name's full Unicode lower case (as the rows carry it).
    bool matches(std::string_view name, std::string_view name_lower) const;

private:
    bool empty_ = true;
    bool case_sensitive_ = false;
    bool regex_ = false;
    std::string needle_;  // the filter, lower-cased unless case-sensitive
    std::u32string pattern_;
    bool start_anchored_ = false;
    bool end_anchored_ = false;
};

// True when the filter's text holds an upper-case letter (the Unicode Uppercase property).
bool has_upper_case_letter(std::string_view text);

bool entry_matches_filter(const FilterSettings& filter, std::string_view name);

}  // namespace tovimar
