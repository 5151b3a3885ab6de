#pragma once
// PDF pages and video frames rendered by outside programs into the media-preview cache. Each
// call may run a program for up to its timeout: call it from a worker, never the UI thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "preview/preview_limits.h"

namespace tovimar {

struct MediaRender {
    std::optional<std::string> png;  // the cache file, when it exists now
    std::string note;                // "page {page}", "time {secs}s", or why there is no image
};

// Page `page` (counted from 1; 0 renders page 1) by pdftoppm, else mutool.
MediaRender render_pdf_page(const std::string& local_pdf, uint32_t page,
                            const std::atomic<bool>* cancel,
                            std::chrono::milliseconds timeout = kPreviewToolTimeout);

// The frame at `secs` seconds by ffmpeg.
MediaRender grab_video_frame(const std::string& local_video, uint32_t secs,
                             const std::atomic<bool>* cancel,
                             std::chrono::milliseconds timeout = kPreviewToolTimeout);

// "HH:MM:SS" for ffmpeg's -ss (hours may run past two digits).
std::string video_seek_time(uint32_t secs);

}  // namespace tovimar
