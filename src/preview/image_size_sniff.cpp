/*
 * Recognises an image by its signature in the first 64 bytes and takes width and height from the
 * fixed places its format gives them. JPEG is the exception, as its frame header can lie far into
 * the file: jpeg_size walks the segments through a PieceReader on the same descriptor. Each branch
 * first checks that the head is long enough for the offsets it reads. The numbers are returned as
 * the file states them, with no check that the image can be decoded.
 */
#include "preview/image_size_sniff.h"

#include <cstdlib>
#include <string_view>

#include "preview/file_start.h"
#include "preview/little_endian.h"

namespace tovimar {
namespace {

constexpr size_t kHeadBytes = 64;
constexpr size_t kScanPiece = 64 * 1024;

uint8_t byte_at(std::string_view bytes, size_t pos) { return static_cast<uint8_t>(bytes[pos]); }

bool starts_with(std::string_view bytes, std::string_view magic, size_t at = 0) {
    return bytes.size() >= at + magic.size() && bytes.substr(at, magic.size()) == magic;
}

// The file seen through one window of `kScanPiece` bytes that moves as the scan reads on.
class PieceReader {
public:
    PieceReader(int fd, uint64_t size) : fd_(fd), size_(size) {}
    uint64_t size() const { return size_; }

    // The bytes at [pos, pos + count); none when they cannot be read.
    std::optional<std::string_view> bytes(uint64_t pos, size_t count) {
        // A request inside the window costs no read; otherwise the window is refilled to start at
        // `pos`. The refill replaces the string that earlier views point into, so a view must not
        // be used after the next call.
        if (pos < start_ || pos + count > start_ + window_.size()) {
            auto got = read_at(fd_, pos, std::max(count, kScanPiece));
            if (!std::holds_alternative<std::string>(got)) return std::nullopt;
            window_ = std::move(std::get<std::string>(got));
            start_ = pos;
            if (window_.size() < count) return std::nullopt;
        }
        return std::string_view(window_).substr(static_cast<size_t>(pos - start_), count);
    }

private:
    int fd_;
    uint64_t size_;
    uint64_t start_ = 0;
    std::string window_;
};

// C4, C8 and CC lie in the range but hold Huffman tables, a reserved code and arithmetic coding
// conditions, not a frame.
bool is_start_of_frame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageSize> jpeg_size(PieceReader& file) {
    // Starts behind the two signature bytes.
    uint64_t pos = 2;
    while (pos + 9 < file.size()) {
        const auto head = file.bytes(pos, 2);
        if (!head) return std::nullopt;
        // Not at a marker, so the scan moves on one byte at a time until it meets 0xFF.
        if (byte_at(*head, 0) != 0xFF) {
            pos += 1;
            continue;
        }
        const uint8_t marker = byte_at(*head, 1);
        // These markers stand alone: no length field follows, so reading one would take image data
        // for a length.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            pos += 2;
            continue;
        }
        if (file.size() - pos < 4) return std::nullopt;
        // pos + 9 < size keeps the frame's nine bytes inside the file.
        const auto segment = file.bytes(pos, 9);
        if (!segment) return std::nullopt;
        if (is_start_of_frame(marker)) return ImageSize{be16_at(*segment, 7), be16_at(*segment, 5)};
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 20. Even a length of 0 moves the scan on by 2.
        pos += 2 + be16_at(*segment, 2);
    }
    return std::nullopt;
}

uint32_t le24_at(std::string_view bytes, size_t pos) {
    return le16_at(bytes, pos) | static_cast<uint32_t>(byte_at(bytes, pos + 2)) << 16;
}

std::optional<ImageSize> webp_size(std::string_view head) {
    if (head.size() < 30 || !starts_with(head, "RIFF") || !starts_with(head, "WEBP", 8)) {
        return std::nullopt;
    }
    // Lossy WebP keeps 14-bit sides, and the mask drops the two scaling bits above them: bytes 80
    // 02 give 128 + 256 * 2 = 640.
    if (starts_with(head, "VP8 ", 12)) {
        return ImageSize{byte_at(head, 26) + 256u * (byte_at(head, 27) & 0x3Fu),
                         byte_at(head, 28) + 256u * (byte_at(head, 29) & 0x3Fu)};
    }
    // The extended header stores each side less one in 24 bits.
    if (starts_with(head, "VP8X", 12)) return ImageSize{1 + le24_at(head, 24), 1 + le24_at(head, 27)};
    if (starts_with(head, "VP8L", 12)) {
        // Lossless WebP packs two 14-bit sides, each less one, back to back. Bytes FF C1 3F 00
        // give a width of 1 + 255 + 256 = 512 and a height of 1 + 3 + 4 * 63 = 256.
        const uint32_t b21 = byte_at(head, 21), b22 = byte_at(head, 22);
        const uint32_t b23 = byte_at(head, 23), b24 = byte_at(head, 24);
        return ImageSize{1 + (b21 + 256 * (b22 & 0x3F)),
                         1 + ((b22 >> 6) + 4 * b23 + 1024 * (b24 & 0x0F))};
    }
    return std::nullopt;
}

// An icon side has one byte, so 256 is stored as 0.
uint32_t icon_side(uint8_t value) { return value == 0 ? 256 : value; }

}  // namespace

std::optional<ImageSize> sniff_image_size(const std::string& path) {
    auto opened = open_regular_file(path);
    auto* file = std::get_if<RegularFile>(&opened);
    if (file == nullptr || !file->fd.valid()) return std::nullopt;
    auto read = read_at(file->fd.get(), 0, kHeadBytes);
    if (!std::holds_alternative<std::string>(read)) return std::nullopt;
    const std::string head = std::move(std::get<std::string>(read));
    const size_t n = head.size();

    if (n >= 24 && starts_with(head, "\x89PNG\r\n\x1A\n")) {
        return ImageSize{be32_at(head, 16), be32_at(head, 20)};
    }
    if (n < 4) return std::nullopt;
    if (n >= 10) {
        if (starts_with(head, "GIF87a") || starts_with(head, "GIF89a")) {
            return ImageSize{le16_at(head, 6), le16_at(head, 8)};
        }
        if (n >= 26 && starts_with(head, "BM")) {
            const auto side = [&](size_t pos) {
                // The height is negative for rows stored top down. Widening before the absolute
                // value keeps the lowest 32-bit number representable.
                const int64_t value = static_cast<int32_t>(le32_at(head, pos));
                return static_cast<uint32_t>(std::llabs(value));
            };
            return ImageSize{side(18), side(22)};
        }
    }
    if (starts_with(head, "\xFF\xD8")) {
        PieceReader reader(file->fd.get(), file->size);
        if (auto size = jpeg_size(reader)) return size;
    }
    if (auto size = webp_size(head)) return size;
    // The length is given because the signature begins with NUL, where a plain literal would end
    // at once.
    if (n >= 10 && starts_with(head, std::string_view("\0\0\1\0", 4))) {
        return ImageSize{icon_side(byte_at(head, 6)), icon_side(byte_at(head, 7))};
    }
    return std::nullopt;
}

}  // namespace tovimar
