/*
 * Follows system_thumbnail_png through its sources: a matching thumbnail in the shared cache, the
 * picture itself, or an external thumbnailer program. The fixture points the cache and data
 * folders into a temporary directory and installs an icon service whose decoder only records the
 * files it is asked for, so the tests can tell which source was used. A separate test checks the
 * PNG writer byte by byte and with zlib. File times are set by hand, because they decide whether a
 * cached thumbnail still counts.
 */
#include "ops/system_thumbnail.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <zlib.h>

#include <mutex>

#include "data/data_paths.h"
#include "ops/data_folder_fixture.h"
#include "ops/icon_service.h"
#include "platform/fs.h"
#include "platform/icon_theme.h"
#include "platform/thumbnails.h"
#include "support/scoped_env.h"

namespace tovimar {
namespace {

std::string hex_of(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up do not give a negative index.
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 0xF];
    }
    return out;
}

std::string md5_hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    return hex_of(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// A PNG carrying the shared cache's two texts after its image data, where ImageMagick puts them.
std::string png_with_texts(const std::string& uri, const std::string& mtime) {
    std::string png = write_png_file(1, 1, {1, 2, 3, 4});
    std::string chunks;
    for (const auto& [key, value] : {std::pair{"Thumb::URI", uri}, {"Thumb::MTime", mtime}}) {
        const std::string data = std::string(key) + '\0' + value;
        std::string chunk;
        // The length is big-endian and counts the data only, not the four type letters.
        for (int shift = 24; shift >= 0; shift -= 8) chunk += char((data.size() >> shift) & 0xFF);
        const std::string body = "tEXt" + data;
        chunk += body;
        // A PNG chunk's CRC covers the type letters and the data but not the length, hence the
        // separate body.
        const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
        for (int shift = 24; shift >= 0; shift -= 8) chunk += char((crc >> shift) & 0xFF);
        chunks += chunk;
    }
    // The closing IEND chunk has no data: 4 bytes of length, 4 of type and 4 of CRC make the 12.
    png.insert(png.size() - 12, chunks);  // before IEND
    return png;
}

// Every decoded file answers a 4 × 4 image; the files asked are kept.
struct RecordingDecoder {
    std::mutex mutex;
    std::vector<std::string> files;
    IconDecoder decoder() {
        // The asked size is ignored. The lambda keeps a pointer to this recorder, so the recorder
        // has to outlive the service that holds the lambda.
        return [this](const std::string& file, uint32_t) -> std::optional<IconImage> {
            std::lock_guard lock(mutex);
            files.push_back(file);
            // 4 × 4 pixels of 4 bytes each are the 64 bytes.
            return IconImage{4, 4, std::vector<uint8_t>(64, 200)};
        };
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(mutex);
        return files;
    }
};

class SystemThumbnail : public testing::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        // Ours come before the installed thumbnailers; the MIME database stays the system's.
        env.set("XDG_CACHE_HOME", dir / "cache").set("XDG_DATA_HOME", dir / "share");
        // No icon theme: only real content gives an image.
        install_icon_service(std::make_unique<IconService>(
            std::make_shared<IconThemeResolver>("none", std::vector<std::string>{}, dir / "none"),
            decoder.decoder(), dir / "icons"));
    }
    void TearDown() override {
        // The service is replaced while the recorder its decoder points to still exists.
        install_icon_service(nullptr);
        DataFolderTest::TearDown();
    }

    // Writing the same name again replaces the file and gives it the new time, which is how a test
    // makes an edited picture. The content is not an image, so a result cannot come from really
    // decoding it.
    std::string file_at(const std::string& name, int64_t mtime) {
        const std::string path = dir.write(name, "content");
        const timespec times[2] = {{mtime, 0}, {mtime, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        return path;
    }

    // TryExec gets the first word of the command line: "cp /x/tool-output.png %o" gives "cp".
    // Without a space the whole text is used. %o stands for the file the tool has to write.
    void thumbnailer(const std::string& name, const std::string& exec, const std::string& types) {
        dir.write("share/thumbnailers/" + name + ".thumbnailer",
                  "[Thumbnailer Entry]\nTryExec=" + exec.substr(0, exec.find(' ')) +
                      "\nExec=" + exec + "\nMimeType=" + types + "\n");
    }

    testing::ScopedEnv env;
    RecordingDecoder decoder;
};

TEST(ThumbnailPng, BytesOfAOnePixelImageAndStoredBlocks) {
    // The comparison is exact, so a change in chunk order or in the way the rows are stored shows
    // up here.
    EXPECT_EQ(hex_of(write_png_file(1, 1, {10, 20, 30, 40})),
              "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
              "00000010494441547801010500faff000a141e2800cd00657b2754ba"
              "0000000049454e44ae426082");
    // 200 × 100 pixels: 80100 bytes of rows, so two stored blocks; zlib reads them back.
    std::vector<uint8_t> rgba(200 * 100 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    const std::string png = write_png_file(200, 100, rgba);
    // The 8 byte signature and the 25 byte IHDR chunk put the IDAT length at 33; after it and the
    // type letters the data starts at 41.
    const uint32_t idat_length = (uint8_t(png[33]) << 24) | (uint8_t(png[34]) << 16) |
                                 (uint8_t(png[35]) << 8) | uint8_t(png[36]);
    std::string raw(80100, '\0');
    // uncompress reads this as the room in the buffer and overwrites it with the number of bytes
    // produced.
    uLongf raw_length = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &raw_length,
                         reinterpret_cast<const Bytef*>(png.data() + 41), idat_length),
              Z_OK);
    ASSERT_EQ(raw_length, 80100u);
    EXPECT_EQ(raw[0], 0);
    // A stored row is 1 filter byte and 800 pixel bytes, so row 99 starts at 801 × 99 = 79299. Its
    // last pixel byte is at 79299 + 1 + 799 = 80099, the last byte of the 80100.
    EXPECT_EQ(uint8_t(raw[801 * 99 + 1 + 799]), rgba[99 * 800 + 799]);
}

TEST_F(SystemThumbnail, TheSharedCacheServesWhileItsTimeMatches) {
    const std::string picture = file_at("holiday photo!.jpg", 1'700'000'000);
    const std::string uri = thumbnail_file_uri(picture);
    EXPECT_NE(uri.find("holiday%20photo!.jpg"), std::string::npos);
    // The shared cache names a file by the MD5 of the picture's URI, so the escaping checked above
    // has to match exactly or the lookup misses.
    const std::string shared = dir.write("cache/thumbnails/large/" + md5_hex(uri) + ".png",
                                         png_with_texts(uri, "1700000000"));
    EXPECT_EQ(shared_thumbnail_file(picture, 1'700'000'000), shared);
    // One second of difference is enough to reject the shared thumbnail.
    EXPECT_EQ(shared_thumbnail_file(picture, 1'700'000'001), std::nullopt);

    const Result<std::string> made = system_thumbnail_png(picture);
    ASSERT_TRUE(made) << made.error().message;
    // Only the shared file was decoded; the picture was not opened through the decoder.
    EXPECT_EQ(decoder.asked(), (std::vector<std::string>{shared}));
    EXPECT_EQ(made.value(), thumbnail_cache_path(picture, 1'700'000'000));
    EXPECT_TRUE(path_exists_no_follow(made.value()));
    // Asked again: the remembered answer, nothing decoded.
    EXPECT_EQ(system_thumbnail_png(picture).value(), made.value());
    EXPECT_EQ(decoder.asked().size(), 1u);

    // An edited picture: the stale shared thumbnail is passed over, the picture itself is read,
    // and the new thumbnail has a new name.
    file_at("holiday photo!.jpg", 1'700'000'100);
    const Result<std::string> edited = system_thumbnail_png(picture);
    ASSERT_TRUE(edited);
    EXPECT_NE(edited.value(), made.value());
    EXPECT_EQ(decoder.asked().back(), picture);
}

TEST_F(SystemThumbnail, FoldersMissingFilesAndNothingToShow) {
    // A folder and a missing path give the same message.
    EXPECT_EQ(system_thumbnail_png(dir.path()).error().message, "not a file");
    EXPECT_EQ(system_thumbnail_png(dir / "gone.jpg").error().message, "not a file");
    EXPECT_EQ(system_thumbnail_png(file_at("data.xyzzy", 1'000)).error().message,
              "shell thumbnail failed");
    // For an unknown type the decoder is not even tried.
    EXPECT_TRUE(decoder.asked().empty());
}

TEST_F(SystemThumbnail, AThumbnailerWritesTheImage) {
    const std::string made_by_tool =
        dir.write("tool-output.png", write_png_file(1, 1, {1, 2, 3, 4}));
    // The tool copies a ready PNG to the output path, so success here does not depend on the fake
    // PDF being readable.
    thumbnailer("copy", "cp " + made_by_tool + " %o", "application/pdf;");
    const std::string paper = file_at("paper.pdf", 2'000);
    const Result<std::string> made = system_thumbnail_png(paper);
    ASSERT_TRUE(made) << made.error().message;
    ASSERT_EQ(decoder.asked().size(), 1u);
    // The decoder was given the tool's scratch output, not the document.
    EXPECT_NE(decoder.asked()[0].find("tovimar-thumb-"), std::string::npos);
    EXPECT_FALSE(path_exists_no_follow(decoder.asked()[0]));  // the scratch file is gone
}

TEST_F(SystemThumbnail, ASleepingThumbnailerTimesOut) {
    // exec puts sleep in the place of the shell, so the started process is itself the one that
    // hangs. The 30 seconds have to stay longer than the thumbnail time limit, or the tool would
    // end on its own.
    const std::string slow = dir.write("slow-tool", "#!/bin/sh\nexec sleep 30\n");
    ::chmod(slow.c_str(), 0755);
    thumbnailer("slow", slow + " %o", "application/pdf;");
    const std::string paper = file_at("slow.pdf", 3'000);
    EXPECT_EQ(system_thumbnail_png(paper).error().message, "thumbnail timed out");
}

}  // namespace
}  // namespace tovimar
