/*
 * The tests check that the width and height of an image are found from its header bytes, without
 * decoding it. Small helpers put together just enough of each format, in that format's byte order,
 * and the table test writes each result to a file and compares the size read back. Cut-off
 * headers, plain text, FIFOs, folders and missing files must give no size at all.
 */
#include "preview/image_size_sniff.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/preview_fixture_files.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::TempDir;

// The 16-bit helpers expect values below 65536; the wider ones are made from them by splitting the
// number into halves.
std::string be16(unsigned v) { return {char(v >> 8), char(v & 0xFF)}; }
std::string be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }
std::string le16(unsigned v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
std::string le24(uint32_t v) { return le16(v & 0xFFFF) + char(v >> 16); }
std::string zeros(size_t n) { return std::string(n, '\0'); }

// The height ends at byte 24, so the case cut to 23 bytes lacks just its last byte.
std::string png(uint32_t w, uint32_t h) {
    return "\x89PNG\r\n\x1A\n" + be32(13) + "IHDR" + be32(w) + be32(h) + zeros(30);
}

// The stored length counts its own two bytes but not the marker: a body of 65 bytes is written as
// 67.
std::string segment(unsigned marker, const std::string& body) {
    return "\xFF" + std::string(1, char(marker)) + be16(body.size() + 2) + body;
}

// A start of frame after APP0, a quantisation table and a Huffman table (C4 is no frame).
std::string jpeg_with_late_frame(unsigned w, unsigned h) {
    // In a frame the height comes before the width, after one byte of sample precision.
    return "\xFF\xD8" + segment(0xE0, "JFIF" + zeros(10)) + segment(0xDB, zeros(65)) +
           segment(0xC4, zeros(30)) + segment(0xC2, "\x08" + be16(h) + be16(w) + zeros(10)) +
           "\xFF\xDA" + zeros(20) + "\xFF\xD9";
}

// The RIFF size is a fixed 100 whatever the body holds, so these cases pass only while that field
// is not compared with the real length.
std::string webp(const std::string& chunk, const std::string& body) {
    return "RIFF" + le32(100) + "WEBP" + chunk + body;
}

TEST(SniffImageSize, ReadsEachFormatFromItsHeader) {
    TempDir dir;
    // VP8 key frame: sizes at 26..29 with 2 scale bits on top, which do not count.
    const std::string vp8 = webp("VP8 ", le32(50) + zeros(6) + le16(0x4000 | 64) + le16(48) + zeros(10));
    // VP8L: 14-bit width-1 and height-1 packed after the 0x2F signature byte.
    const uint32_t w1 = 399, h1 = 299;
    // The shift binds tighter than the or, so the width fills the low 14 bits and the height the
    // next 14.
    const uint32_t bits = w1 | h1 << 14;
    const std::string vp8l = webp("VP8L", le32(50) + "\x2F" + le32(bits) + zeros(10));
    // The extended header also stores each size less one, in three bytes: 1023 stands for 1024.
    const std::string vp8x = webp("VP8X", le32(10) + zeros(4) + le24(1023) + le24(767) + zeros(8));
    // Each large segment takes 65004 bytes, so the frame starts at byte 130010 and the reader has
    // to get past both to reach it.
    const std::string big_jpeg =
        "\xFF\xD8" + segment(0xE1, zeros(65000)) + segment(0xE2, zeros(65000)) +
        segment(0xC0, "\x08" + be16(77) + be16(88) + zeros(10)) + zeros(16);
    // A negative BMP height marks rows stored from the top, and -480 has to come out as 480. A 0
    // in an icon means 256. The JPEG cut at 120 bytes ends inside the Huffman table, three bytes
    // before its frame at 123.
    const struct Case {
        std::string name;
        std::string bytes;
        std::optional<ImageSize> size;
    } cases[] = {
        {"full-hd.png", png(1920, 1080), ImageSize{1920, 1080}},
        {"a.gif", "GIF89a" + le16(300) + le16(200) + zeros(20), ImageSize{300, 200}},
        {"old.gif", "GIF87a" + le16(1) + le16(2) + zeros(2), ImageSize{1, 2}},
        {"bottom-up.bmp", "BM" + zeros(16) + le32(640) + le32(uint32_t(-480)) + zeros(30),
         ImageSize{640, 480}},
        {"late.jpg", jpeg_with_late_frame(1024, 768), ImageSize{1024, 768}},
        {"pieces.jpg", big_jpeg, ImageSize{88, 77}},
        {"truncated.jpg", jpeg_with_late_frame(1024, 768).substr(0, 120), std::nullopt},
        {"lossy.webp", vp8, ImageSize{64, 48}},
        {"lossless.webp", vp8l, ImageSize{400, 300}},
        {"extended.webp", vp8x, ImageSize{1024, 768}},
        {"zero.ico", std::string("\0\0\1\0\1\0", 6) + zeros(22), ImageSize{256, 256}},
        {"small.ico", std::string("\0\0\1\0\1\0", 6) + "\x20\x10" + zeros(20), ImageSize{32, 16}},
        {"tiny.png", "\x89PN", std::nullopt},
        {"short.png", png(5, 5).substr(0, 23), std::nullopt},
        {"text.png", "just some text that is no image at all", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniff_image_size(dir.write(c.name, c.bytes)), c.size) << c.name;
    }
}

TEST(SniffImageSize, ARealPngFromTheSampleFiles) {
    // The parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(sniff_image_size(testing::preview_fixture("full-hd.png")), (ImageSize{1920, 1080}));
}

TEST(SniffImageSize, NothingForMissingFilesFoldersAndFifos) {
    TempDir dir;
    // Opening a FIFO that has no writer would normally block, so a missing check shows up as a
    // hang.
    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
    EXPECT_EQ(sniff_image_size(dir / "pipe.png"), std::nullopt);
    EXPECT_EQ(sniff_image_size(dir / "missing.png"), std::nullopt);
    EXPECT_EQ(sniff_image_size(dir.path()), std::nullopt);
}

}  // namespace
}  // namespace tovimar
