#pragma once
// A row's optional time in 8 bytes instead of std::optional's 16: a large folder holds millions.

#include <cstdint>
#include <optional>

namespace tovimar {

// 100 ns ticks since 1601-01-01 UTC, or unknown. Reads like std::optional<uint64_t>.
class FileTime {
public:
    constexpr FileTime() = default;
    constexpr FileTime(std::nullopt_t) {}
    constexpr FileTime(uint64_t ticks) : ticks_(ticks == kUnknown ? kUnknown - 1 : ticks) {}
    constexpr FileTime(const std::optional<uint64_t>& ticks)
        : FileTime(ticks ? FileTime(*ticks) : FileTime()) {}

    constexpr bool has_value() const { return ticks_ != kUnknown; }
    constexpr explicit operator bool() const { return has_value(); }
    constexpr uint64_t operator*() const { return ticks_; }
    constexpr uint64_t value_or(uint64_t fallback) const { return has_value() ? ticks_ : fallback; }
    constexpr void reset() { ticks_ = kUnknown; }
    constexpr operator std::optional<uint64_t>() const {
        return has_value() ? std::optional<uint64_t>(ticks_) : std::nullopt;
    }
    constexpr bool operator==(const FileTime&) const = default;

private:
    // No real clock reaches it (the year 60056); a time there reads as the tick before.
    static constexpr uint64_t kUnknown = UINT64_MAX;
    uint64_t ticks_ = kUnknown;
};

}  // namespace tovimar
