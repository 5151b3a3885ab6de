/*
 * The attribute builders each return one finished attribute with its length rounded up to 8 bytes,
 * and make_record packs such attributes behind a record header. Integers are copied in host byte
 * order, so the images are little-endian, as NTFS needs, only on a little-endian host. Attribute
 * and record buffers start zeroed, so a field that is not set reads as zero.
 */
#pragma once
// Builds NTFS file records and small volume images byte by byte for reader tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tovimar::testing {

// The put helpers neither grow the vector nor check bounds, so at plus the width must lie within
// b.
inline void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) { std::memcpy(&b[at], &v, 2); }
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
inline void put64(std::vector<uint8_t>& b, size_t at, uint64_t v) { std::memcpy(&b[at], &v, 8); }

inline std::vector<uint8_t> utf16(const std::u16string& s) {
    std::vector<uint8_t> out;
    for (char16_t c : s) {
        out.push_back(static_cast<uint8_t>(c & 0xFF));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
    return out;
}

inline std::vector<uint8_t> file_name_attr(uint64_t parent, const std::u16string& name,
                                           uint8_t ns) {
    auto units = utf16(name);
    // The value is 66 fixed bytes and then the name. A five-unit name gives 66 + 10 = 76, and 24 +
    // 76 = 100 rounds up to a length of 104.
    size_t value_len = 66 + units.size();
    size_t len = (24 + value_len + 7) & ~size_t{7};
    std::vector<uint8_t> a(len);
    put32(a, 0, 0x30);
    put32(a, 4, static_cast<uint32_t>(len));
    put32(a, 16, static_cast<uint32_t>(value_len));
    put16(a, 20, 24);
    put64(a, 24, parent);
    // The length counts UTF-16 units, not bytes, and has one byte to fit in, so a name may have at
    // most 255 units.
    a[24 + 64] = static_cast<uint8_t>(name.size());
    a[24 + 65] = ns;
    std::memcpy(&a[24 + 66], units.data(), units.size());
    return a;
}

inline std::vector<uint8_t> resident_data_attr(uint32_t value_len,
                                               const std::u16string& name = u"") {
    auto units = utf16(name);
    size_t name_at = 24;
    // The value starts on an 8-byte boundary after the name: at 24 without a name, at 32 for three
    // units (24 + 6 = 30). Its bytes stay zero.
    size_t value_at = (name_at + units.size() + 7) & ~size_t{7};
    size_t len = (value_at + value_len + 7) & ~size_t{7};
    std::vector<uint8_t> a(len);
    put32(a, 0, 0x80);
    put32(a, 4, static_cast<uint32_t>(len));
    a[9] = static_cast<uint8_t>(name.size());
    put16(a, 10, static_cast<uint16_t>(name_at));
    if (!units.empty()) std::memcpy(&a[name_at], units.data(), units.size());
    put32(a, 16, value_len);
    put16(a, 20, static_cast<uint16_t>(value_at));
    return a;
}

inline std::vector<uint8_t> nonresident_data_attr(uint64_t allocated,
                                                  const std::vector<uint8_t>& runs,
                                                  uint16_t flags = 0,
                                                  const std::u16string& name = u"",
                                                  uint64_t initialized = 0) {
    auto units = utf16(name);
    size_t name_at = 64;
    size_t runs_at = (name_at + units.size() + 7) & ~size_t{7};
    // The extra byte leaves a zero after the runs, which ends the run list. Three run bytes
    // without a name give 64 + 3 + 1 = 68, rounded up to 72.
    size_t len = (runs_at + runs.size() + 1 + 7) & ~size_t{7};
    std::vector<uint8_t> a(len);
    put32(a, 0, 0x80);
    put32(a, 4, static_cast<uint32_t>(len));
    a[8] = 1;
    a[9] = static_cast<uint8_t>(name.size());
    put16(a, 10, static_cast<uint16_t>(name_at));
    put16(a, 12, flags);
    if (!units.empty()) std::memcpy(&a[name_at], units.data(), units.size());
    put16(a, 32, static_cast<uint16_t>(runs_at));
    put64(a, 40, allocated);
    put64(a, 48, allocated);
    // Zero selects the allocated size here, so an initialized size of zero cannot be asked for.
    put64(a, 56, initialized ? initialized : allocated);
    std::memcpy(&a[runs_at], runs.data(), runs.size());
    return a;
}

struct RecordFields {
    uint32_t size = 1024;
    uint32_t stride = 512;
    uint16_t flags = 1;  // in use
    uint64_t base_ref = 0;
    uint32_t size_field = 0;  // 0: same as size
    std::vector<std::vector<uint8_t>> attrs;
};

// A record with its update-sequence array applied (as it lies on disk).
inline std::vector<uint8_t> make_record(const RecordFields& target) {
    std::vector<uint8_t> r(target.size);
    std::memcpy(r.data(), "FILE", 4);
    // One entry holds the sequence number and one more serves each stride: 1024 / 512 + 1 = 3. The
    // array then ends at 48 + 6 = 54, and the first attribute starts at 56.
    uint16_t entries = static_cast<uint16_t>(target.size / target.stride + 1);
    put16(r, 4, 48);
    put16(r, 6, entries);
    size_t first = (48 + entries * 2 + 7) & ~size_t{7};
    put16(r, 20, static_cast<uint16_t>(first));
    put16(r, 22, target.flags);
    put32(r, 28, target.size_field ? target.size_field : target.size);
    put64(r, 32, target.base_ref);
    size_t at = first;
    // The attributes and the 8 bytes counted for the end marker must fit in target.size.
    for (const auto& a : target.attrs) {
        std::memcpy(&r[at], a.data(), a.size());
        at += a.size();
    }
    put32(r, at, 0xFFFFFFFF);
    put32(r, 24, static_cast<uint32_t>(at + 8));
    const uint16_t sequence = 0x0A0B;
    put16(r, 48, sequence);
    // This must come after all other writes, because it saves the last two bytes of each stride in
    // the array and puts the sequence number in their place. With a stride of 512, bytes 510 and
    // 511 move to 50 and 51.
    for (size_t i = 1; i < entries; ++i) {
        size_t end = i * target.stride;
        r[48 + i * 2] = r[end - 2];
        r[48 + i * 2 + 1] = r[end - 1];
        put16(r, end - 2, sequence);
    }
    return r;
}

}  // namespace tovimar::testing
