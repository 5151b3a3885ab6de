/*
 * Keeps short names in the object and long ones in a heap block, told apart by the last byte. Each
 * block has one owner: copies allocate their own, while a move takes the bytes and sets the
 * source's tag to 0, leaving it empty with nothing to free.
 */
#include "preview/scan_name.h"


namespace tovimar {

ScanName::ScanName(std::string_view text) {
    // 23 bytes still fit, with 23 as the tag; 24 go to the heap.
    if (text.size() <= kInline) {
        std::memcpy(bytes_, text.data(), text.size());
        bytes_[kTag] = static_cast<unsigned char>(text.size());
        return;
    }
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const size_t size = text.size();
    std::memcpy(bytes_, &data, sizeof data);
    std::memcpy(bytes_ + sizeof data, &size, sizeof size);
    bytes_[kTag] = kLong;
}

ScanName::ScanName(ScanName&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
}

ScanName& ScanName::operator=(const ScanName& other) {
    // The copy is made first, so a failed allocation leaves the old name intact.
    if (this != &other) *this = ScanName(other);
    return *this;
}

ScanName& ScanName::operator=(ScanName&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the copy, which would overwrite the only pointer to the old block.
    release();
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
    return *this;
}

ScanName::~ScanName() { release(); }

void ScanName::release() noexcept {
    if (!is_long()) return;
    char* data = nullptr;
    std::memcpy(&data, bytes_, sizeof data);
    delete[] data;
    bytes_[kTag] = 0;
}

}  // namespace tovimar
