#include "data/unicode_case.h"

#include <unicode/ustring.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <climits>

namespace tovimar {

namespace {

// Runs an ICU converter that reports the length it needs, growing the buffer once if needed.
template <typename Out, typename Convert>
bool convert(Out& out, int32_t guess, Convert&& run) {
    out.resize(static_cast<std::size_t>(guess));
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = run(out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = run(out.data(), static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status)) return false;
    out.resize(static_cast<std::size_t>(length));
    return true;
}

}  // namespace

std::string to_lower_unicode(std::string_view text) {
    // ASCII has no special casing in the root locale, and most names are ASCII.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        return to_lower_ascii(text);
    }
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 4)) return to_lower_ascii(text);
    const auto size = static_cast<int32_t>(text.size());

    std::u16string wide;
    const bool decoded = convert(wide, size, [&](char16_t* buf, int32_t cap, UErrorCode* st) {
        int32_t len = 0;
        u_strFromUTF8WithSub(buf, cap, &len, text.data(), size, 0xFFFD, nullptr, st);
        return len;
    });
    if (!decoded) return to_lower_ascii(text);

    std::u16string lower;
    const auto wide_size = static_cast<int32_t>(wide.size());
    const bool lowered = convert(lower, wide_size, [&](char16_t* buf, int32_t cap, UErrorCode* st) {
        return u_strToLower(buf, cap, wide.data(), wide_size, "", st);
    });
    if (!lowered) return to_lower_ascii(text);

    std::string out;
    const auto lower_size = static_cast<int32_t>(lower.size());
    const bool encoded = convert(out, lower_size * 3, [&](char* buf, int32_t cap, UErrorCode* st) {
        int32_t len = 0;
        u_strToUTF8(buf, cap, &len, lower.data(), lower_size, st);
        return len;
    });
    return encoded ? out : to_lower_ascii(text);
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace tovimar
