/*
 * Checks what the preview says about a media file. The container guess is tested on leading bytes
 * alone, the summary on a real clip, once with ffmpeg reachable and once without. The environment
 * changes only near the end, because the earlier expectations carry no install hint.
 */
#include "preview/media_summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "preview/preview_size_text.h"
#include "support/preview_fixture_files.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tovimar {
namespace {

using testing::preview_fixture;
using testing::ScopedEnv;
using testing::TempDir;

using namespace std::string_literals;

TEST(MediaSummary, ContainerFromTheFirstBytes) {
    // The four bytes after the RIFF length decide, so WEBP and a bare "RIFF" stay unknown. FF FB
    // counts as MPEG audio because the top three bits of its second byte are set; in DF they are
    // 110.
    const std::pair<std::string, std::string> cases[] = {
        {"\0\0\0\x18"
         "ftypisom"s,
         "ISO BMFF (mp4/mov/m4a etc.)"},
        {"RIFF\x10\0\0\0AVI LIST"s, "AVI"},
        {"RIFF\x10\0\0\0WAVEfmt "s, "WAV"},
        {"RIFF\x10\0\0\0WEBPVP8 "s, "unknown/unrecognized container"},
        {"RIFF", "unknown/unrecognized container"},
        {"\x1A\x45\xDF\xA3\x9F", "Matroska/WebM (EBML)"},
        {"ID3\x03", "MPEG audio (mp3)"},
        {"\xFF\xFB\x90\x64", "MPEG audio (mp3)"},
        {"\xFF\xDF", "unknown/unrecognized container"},
        {"\xFF", "unknown/unrecognized container"},
        {"fLaC", "FLAC"},
        {"OggS\0"s, "Ogg"},
    };
    for (const auto& [bytes, kind] : cases) EXPECT_EQ(media_container_kind(bytes), kind) << bytes;
}

TEST(MediaSummary, SummaryOfAGeneratedVideoWithAndWithoutFfmpeg) {
    const std::string clip = preview_fixture("clip.mp4");
    const std::string expected =
        "media - .mp4\ncontainer probe: ISO BMFF (mp4/mov/m4a etc.)\nSize: " +
        format_preview_size(std::filesystem::file_size(clip)) +
        "\n\nEnter / Open plays it in the system player.";
    EXPECT_EQ(*media_preview_text(clip, false), expected);
    EXPECT_EQ(*media_preview_text(clip, true), expected + "\n\nSystem thumbnail preview shown.");
    // An empty folder as PATH hides ffmpeg, which adds the hint to an otherwise unchanged summary.
    TempDir dir;
    ScopedEnv env;
    env.set("PATH", dir.path());
    EXPECT_EQ(*media_preview_text(clip, false),
              expected + "\n\n Install `ffmpeg` and add it to PATH for frame-grab previews.");
    // A file without bytes gives an error rather than a summary.
    EXPECT_EQ(media_preview_text(dir.write("silent.mp3", ""), false).error().message, "empty file");
}

}  // namespace
}  // namespace tovimar
