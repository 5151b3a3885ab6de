/*
 * Describes an audio or video file from its first bytes: media_preview_text reads a bounded
 * prefix, has media_container_kind match it against known signatures, and joins the result with
 * the size and the extension. The extension is shown but plays no part in the detection.
 */
#include "preview/media_summary.h"

#include <cstdint>

#include "data/translation.h"
#include "preview/file_prefix.h"
#include "preview/preview_kind.h"
#include "preview/preview_limits.h"
#include "preview/preview_tools.h"
#include "preview/summary_lines.h"

namespace tovimar {

std::string_view media_container_kind(std::string_view bytes) {
    // AVI and WAV share the RIFF signature and differ in the tag at offset 8, hence the 12 bytes.
    const bool riff = bytes.size() >= 12 && bytes.starts_with("RIFF");
    // The first four bytes are the box size, so the tag is looked for behind them.
    if (bytes.size() >= 12 && bytes.substr(4, 4) == "ftyp") return "ISO BMFF (mp4/mov/m4a etc.)";
    if (riff && bytes.substr(8, 4) == "AVI ") return "AVI";
    if (riff && bytes.substr(8, 4) == "WAVE") return "WAV";
    if (bytes.starts_with("\x1A\x45\xDF\xA3")) return "Matroska/WebM (EBML)";
    // An MPEG frame starts with 11 set bits: FF FB matches, while FF D8 does not because D8 is
    // below E0.
    if (bytes.starts_with("ID3") || (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF &&
                                     static_cast<uint8_t>(bytes[1]) >= 0xE0)) {
        return "MPEG audio (mp3)";
    }
    if (bytes.starts_with("fLaC")) return "FLAC";
    if (bytes.starts_with("OggS")) return "Ogg";
    return "unknown/unrecognized container";
}

Result<std::string> media_preview_text(const std::string& path, bool thumbnail_shown) {
    const auto prefix = read_file_prefix(path, kMediaProbeBytes);
    if (!prefix) return prefix.error();
    const std::string extension = preview_extension_text(path);
    const std::string kind(media_container_kind(prefix->bytes));
    std::string text =
        with_thumbnail_note(join_lines({tr_named("media - .{ext}", {{"ext", extension}}),
                                        tr_named("container probe: {kind}", {{"kind", kind}}),
                                        size_line(prefix->file_size), "",
                                        "Enter / Open plays it in the system player."}),
                            thumbnail_shown);
    if (!find_ffmpeg()) text += "\n\n Install `ffmpeg` and add it to PATH for frame-grab previews.";
    return text;
}

}  // namespace tovimar
