#pragma once
// What the preview shows of one file, built off the UI thread: the file is read, rendered by the
// outside tools and decoded here, and the view only lays the result out.

#include <QImage>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pane/pane_selection.h"
#include "preview/folder_contents.h"
#include "preview/preview_kind.h"

namespace tovimar {

struct PreviewContentRequest {
    std::string display;  // decides the kind
    std::string local;    // the file read
    uint32_t page = 1;
    uint32_t frame_secs = 1;
    PreviewSettings settings;
    QSize image_box;  // the largest picture wanted
    bool quick_look = false;  // quick look's rules: no page renders, "…" after a cut text
};

// thumb: the system thumbnail over a text (a summary without one).
enum class ContentShape { text, image, archive, stepper, summary, thumb, no_preview };

struct PreviewContent {
    ContentShape shape = ContentShape::no_preview;
    PreviewKind kind = PreviewKind::Other;
    std::string kind_word;  // "PDF", "Media", "Image", "archive", "Office", "font"
    std::string text;       // the text file (tabs expanded), summary or media text
    bool markdown = false;
    QImage image;                            // decoded, scaled to the box; or the system thumbnail
    std::optional<std::string> image_error;  // the decoder's own failure
    std::vector<std::string> entries;        // archive entry names
    std::optional<std::string> note;         // the page or frame note to keep
    bool tool_found = false;                 // a renderer for further pages or frames exists
};

// Runs the readers, tools and decoder the file's kind needs; `cancel` stops a tool run.
PreviewContent build_preview_content(const PreviewContentRequest& request,
                                     const std::atomic<bool>* cancel);

// The picture of `path` scaled to fit `box` (never enlarged), or the decoder's failure text.
QImage decode_preview_image(const std::string& path, QSize box, std::optional<std::string>& error);

}  // namespace tovimar
