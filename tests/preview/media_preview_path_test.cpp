/*
 * The tests pin down how the cache file of a rendered preview is named: kind, 16 hex digits of
 * key, then variant. The key combines a hash of the path text with the modification time and the
 * variant by XOR, so the tests XOR two keys to isolate the part that changed. The executable path
 * is overridden to place the cache in a temporary folder, and cleared again because it outlives
 * the test.
 */
#include "preview/media_preview_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>

#include "platform/paths.h"
#include "support/temp_data_dir.h"

namespace tovimar {
namespace {

using testing::set_mtime;
using testing::TempDataDir;

// The digits start at 4 only for kinds of three letters, such as "pdf-" or "vid-".
uint64_t key_of(const std::string& png) {
    const auto name = PathRules::last_component(png);
    return std::stoull(name.substr(4, 16), nullptr, 16);
}

TEST(MediaPreviewPath, NamedByKindKeyAndVariantInTheCacheFolder) {
    TempDataDir data;
    override_exe_path_for_tests(data.exe_dir() + "/tovimar");
    const std::string doc = data.write("doc.pdf", "%PDF");
    set_mtime(doc, 1000);
    const auto first = media_preview_png_path("pdf", doc, 1);
    EXPECT_TRUE(std::filesystem::is_directory(data / "cache/media-preview"));
    EXPECT_EQ(PathRules::parent(first), data / "cache/media-preview");
    EXPECT_TRUE(
        std::regex_match(PathRules::last_component(first), std::regex("pdf-[0-9a-f]{16}-1\\.png")));
    EXPECT_EQ(media_preview_png_path("pdf", doc, 1), first);
    // Path and time are the same in both keys and cancel out, which leaves 1 ^ 2 = 3.
    EXPECT_EQ(key_of(media_preview_png_path("pdf", doc, 2)) ^ key_of(first), 1u ^ 2u);
    set_mtime(doc, 1000 + 4096);
    // Now path and variant cancel out, and the two times in seconds remain.
    EXPECT_EQ(key_of(media_preview_png_path("pdf", doc, 1)) ^ key_of(first), 1000u ^ 5096u);
    clear_exe_path_override();
}

TEST(MediaPreviewPath, KeyIsFnv1aOfThePathTextWhenTheFileIsMissing) {
    TempDataDir data;
    override_exe_path_for_tests(data.exe_dir() + "/tovimar");
    const std::pair<std::string, uint64_t> cases[] = {
        {"/nonexistent-tovimar/\xC3\xA9", 0x684320c181fb0055ULL},
        {"/nonexistent-tovimar/\xFF", 0x187a10d0679ed5beULL},  // hashed as U+FFFD
    };
    for (const auto& [path, hash] : cases) {
        const auto png = media_preview_png_path("vid", path, 2);
        EXPECT_EQ(PathRules::last_component(png).substr(0, 4), "vid-");
        // A missing file adds no time, so the key is the hash of the path with just variant 2
        // mixed in.
        EXPECT_EQ(key_of(png), hash ^ 2u) << path;
    }
    clear_exe_path_override();
}

}  // namespace
}  // namespace tovimar
