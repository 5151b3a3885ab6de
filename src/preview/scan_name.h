#pragma once
// A name in 24 bytes: up to 23 bytes held inline, a longer one in a heap block of its own size,
// so the million names of a drive's size tree cost an allocation only for the rare long one.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tovimar {

class ScanName {
public:
    ScanName() noexcept { bytes_[kTag] = 0; }
    ScanName(std::string_view text);  // NOLINT: a name is its text
    ScanName(const std::string& text) : ScanName(std::string_view(text)) {}  // NOLINT
    ScanName(const char* text) : ScanName(std::string_view(text)) {}         // NOLINT
    ScanName(const ScanName& other) : ScanName(other.view()) {}
    ScanName(ScanName&& other) noexcept;
    ScanName& operator=(const ScanName& other);
    ScanName& operator=(ScanName&& other) noexcept;
    ~ScanName();

    std::string_view view() const {
        if (!is_long()) return {reinterpret_cast<const char*>(bytes_), bytes_[kTag]};
        const char* data = nullptr;
        size_t size = 0;
        std::memcpy(&data, bytes_, sizeof data);
        std::memcpy(&size, bytes_ + sizeof data, sizeof size);
        return {data, size};
    }
    operator std::string_view() const { return view(); }  // NOLINT
    bool empty() const { return view().empty(); }

    friend bool operator==(const ScanName& a, std::string_view b) { return a.view() == b; }

private:
    static constexpr size_t kInline = 23;
    static constexpr size_t kTag = 23;  // the inline length, or kLong
    static constexpr unsigned char kLong = 0xff;

    bool is_long() const { return bytes_[kTag] == kLong; }
    void release() noexcept;

    // Inline: the text, then its length in the last byte. Long: a pointer and a size.
    alignas(char*) unsigned char bytes_[kInline + 1];
};

}  // namespace tovimar
