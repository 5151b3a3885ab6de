#include "platform/elevation.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace tovimar {

bool is_process_elevated() { return ::geteuid() == 0; }

std::optional<uid_t> elevating_user_id() {
    if (!is_process_elevated()) return std::nullopt;
    const char* text = std::getenv("PKEXEC_UID");
    if (!text || !*text) return std::nullopt;
    const std::string_view digits(text);
    unsigned long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (value == 0 || value != static_cast<uid_t>(value)) return std::nullopt;
    return static_cast<uid_t>(value);
}

uid_t invoking_user_id() { return elevating_user_id().value_or(::geteuid()); }

}  // namespace tovimar
