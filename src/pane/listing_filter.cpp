/*
 * Prepares a filter once, then tests names against it. The constructor settles case and anchors,
 * and matching picks the name form in the same case as the needle.
 */
#include "pane/listing_filter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "data/unicode_case.h"
#include "left_dock/lite_regex.h"

namespace tovimar {

namespace {

std::u32string code_points(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // Advances i past each sequence, yielding U+FFFD for ill-formed bytes, so bad UTF-8 cannot
        // stall the loop.
        U8_NEXT_OR_FFFD(bytes, i, length, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

}  // namespace

bool has_upper_case_letter(std::string_view text) {
    for (char32_t c : code_points(text)) {
        if (u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE)) return true;
    }
    return false;
}

CompiledFilter::CompiledFilter(const FilterSettings& settings) {
    empty_ = settings.text.empty();
    if (empty_) return;
    case_sensitive_ = settings.smart_case && has_upper_case_letter(settings.text);
    regex_ = settings.regex;
    // Must agree with the form matches() searches: "Read" stays as typed under smart case,
    // otherwise it becomes "read" and meets name_lower.
    needle_ = case_sensitive_ ? settings.text : to_lower_unicode(settings.text);
    if (!regex_) return;
    pattern_ = code_points(needle_);
    // Anchors become flags and leave the pattern: "^ab$" is searched as "ab" with both set.
    if (!pattern_.empty() && pattern_.front() == U'^') {
        pattern_.erase(0, 1);
        start_anchored_ = true;
    }
    if (pattern_.size() >= 2 && pattern_.back() == U'$') {
        pattern_.pop_back();
        end_anchored_ = true;
    }
}

bool CompiledFilter::matches(std::string_view name, std::string_view name_lower) const {
    if (empty_) return true;
    const std::string_view text = case_sensitive_ ? name : name_lower;
    if (!regex_) return text.find(needle_) != std::string_view::npos;
    const std::u32string chars = code_points(text);
    return lite_regex_find(pattern_, chars, start_anchored_, end_anchored_);
}

// Compiles the filter on each call; for many names, keep one CompiledFilter instead.
bool entry_matches_filter(const FilterSettings& filter, std::string_view name) {
    return CompiledFilter(filter).matches(name, to_lower_unicode(name));
}

}  // namespace tovimar
