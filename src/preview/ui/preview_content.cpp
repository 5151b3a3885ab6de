/*
 * Turns one preview request into a finished value of text, picture and shape that a view can lay
 * out without opening the file. The kind is decided from the display path while the bytes come
 * from the local path, so the two may differ. build_preview_content switches on that kind, and a
 * reader that fails has its message shown as the text instead of returning an error. Quick look
 * takes its own route for several kinds: a summary under a small system thumbnail, with no page or
 * frame render. Nothing is shared between calls, and the cancel flag is only handed to the two
 * render calls.
 */
#include "preview/ui/preview_content.h"

#include <QImageReader>
#include <algorithm>

#include "data/translation.h"
#include "kit/qt_text.h"
#include "ops/system_thumbnail.h"
#include "preview/archive_summary.h"
#include "preview/font_summary.h"
#include "preview/media_render.h"
#include "preview/media_summary.h"
#include "preview/office_summary.h"
#include "preview/pdf_summary.h"
#include "preview/preview_body_text.h"
#include "preview/preview_size_text.h"
#include "preview/preview_tools.h"
#include "preview/text_preview.h"

namespace tovimar {
namespace {

std::string text_or_failure(const Result<std::string>& result) {
    return result ? result.value() : result.error().message;
}

// Starts from a fresh PreviewContent, so kind stays at its default Other and tool_found stays
// false. A branch that returns this is told apart by kind_word alone.
PreviewContent summary(std::string kind_word, std::string text) {
    PreviewContent content;
    content.shape = ContentShape::summary;
    content.kind_word = std::move(kind_word);
    content.text = std::move(text);
    return content;
}

// The system thumbnail of the file fitted into `box`; null when there is none.
QImage system_thumbnail(const std::string& local, QSize box) {
    // The value is used as the path of an image file, not as image bytes. A decoder failure is
    // dropped, so callers see a null image whether the thumbnail is missing or unreadable.
    const Result<std::string> png = system_thumbnail_png(local);
    if (!png) return {};
    std::optional<std::string> ignored;
    return decode_preview_image(png.value(), box, ignored);
}

// Quick look shows thumbnails at most 240 px high.
QSize quick_look_thumbnail_box(QSize box) {
    // Only the height is capped: 800 x 600 becomes 800 x 240, while 800 x 100 stays as it is.
    return QSize(box.width(), std::min(box.height(), 240));
}

// The summary with the system thumbnail above it (quick look).
PreviewContent summary_with_thumbnail(const std::string& kind_word, const std::string& local,
                                      QSize box,
                                      const std::function<std::string(bool)>& summary_text) {
    // The thumbnail comes first because the summary builder is told whether a picture will be
    // shown above its text.
    QImage thumbnail = system_thumbnail(local, quick_look_thumbnail_box(box));
    PreviewContent content = summary(kind_word, summary_text(!thumbnail.isNull()));
    content.image = std::move(thumbnail);
    return content;
}

// Fills a stepper card from one render. The thumbnail stands in only when the render gave no
// picture file at all; a file that fails to decode leaves image_error set and the image null.
void fill_stepper(PreviewContent& content, const MediaRender& render, QSize box,
                  bool thumbnail_fallback, const std::string& local,
                  const std::function<Result<std::string>(bool)>& summary_text) {
    content.shape = ContentShape::stepper;
    // Assigned even when the note is empty, so the optional holds a value for a stepper and the
    // panel's stored note from the previous step gets replaced.
    content.note = render.note;
    if (render.png) content.image = decode_preview_image(*render.png, box, content.image_error);
    if (!render.png && thumbnail_fallback) content.image = system_thumbnail(local, box);
    // Asked after both picture attempts, since the flag must reflect the image that was finally
    // obtained.
    content.text = text_or_failure(summary_text(!content.image.isNull()));
    if (!render.note.empty()) content.text += "\n" + render.note;
}

}  // namespace

// Writes `error` only on failure and leaves it untouched on success, so the caller must pass in an
// empty optional to tell the two apart.
QImage decode_preview_image(const std::string& path, QSize box, std::optional<std::string>& error) {
    QImageReader reader(qs(path));
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    // A format that cannot tell its size before decoding gives an invalid size here and is read at
    // full size. Otherwise only a picture exceeding the box on some side is scaled: 4000 x 3000 in
    // an 800 x 800 box is read as 800 x 600, and 100 x 50 is left alone.
    if (full.isValid() && (full.width() > box.width() || full.height() > box.height())) {
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull()) error = reader.errorString().toStdString();
    return image;
}

// Runs its readers and tools synchronously, so it belongs on a worker thread. Branches other than
// the PDF page and the video frame run to their end even when `cancel` is set.
PreviewContent build_preview_content(const PreviewContentRequest& request,
                                     const std::atomic<bool>* cancel) {
    const std::string& local = request.local;
    PreviewContent content;
    content.kind = preview_kind_of(request.display);
    switch (content.kind) {
    case PreviewKind::Image: {
        // Tested before decoding, so an oversized picture is never loaded and the reason is shown
        // instead.
        if (is_image_too_large(local)) return summary("Image", image_too_large_message(local));
        content.shape = ContentShape::image;
        content.image = decode_preview_image(local, request.image_box, content.image_error);
        return content;
    }
    case PreviewKind::Text: {
        content.shape = ContentShape::text;
        content.markdown = is_markdown_path(request.display);
        const Result<TextPreview> text = text_preview(local);
        std::string shown = text ? text.value().text : text.error().message;
        if (text && text.value().truncated) {
            shown = request.quick_look ? shown + "\n\u2026"
                                       : tr_named("{text}\n\n...(truncated)", {{"text", shown}});
        }
        content.text = expand_preview_tabs(std::move(shown), request.settings.tab_size);
        return content;
    }
    case PreviewKind::Pdf:
        if (request.quick_look) {
            return summary_with_thumbnail("PDF", local, request.image_box, [&](bool shown) {
                return text_or_failure(pdf_preview_text(local, shown));
            });
        }
        content.kind_word = "PDF";
        // The panel offers its forward step only when this is true; the card itself is built
        // either way.
        content.tool_found = find_pdftoppm() || find_mutool();
        // Only the first page falls back to the system thumbnail.
        fill_stepper(content, render_pdf_page(local, request.page, cancel), request.image_box,
                     request.page < 2, local,
                     [&](bool shown) { return pdf_preview_text(local, shown); });
        return content;
    case PreviewKind::Media:
        if (request.quick_look) {
            return summary_with_thumbnail("Media", local, request.image_box, [&](bool shown) {
                return text_or_failure(media_preview_text(local, shown));
            });
        }
        content.kind_word = "Media";
        content.tool_found = find_ffmpeg();
        // The thumbnail fallback is on for every second, unlike PDF pages, where it would show
        // page one under a later page number.
        fill_stepper(content, grab_video_frame(local, request.frame_secs, cancel),
                     request.image_box, true, local,
                     [&](bool shown) { return media_preview_text(local, shown); });
        return content;
    case PreviewKind::Archive: {
        const Result<ArchiveSummary> archive = archive_preview_text(local);
        if (!archive) return summary("archive", archive.error().message);
        content.shape = ContentShape::archive;
        content.text = archive.value().text;
        content.entries = archive.value().entry_names;
        return content;
    }
    case PreviewKind::Office: {
        // Read before the quick look test because both routes show the same text, whatever the
        // thumbnail gives.
        const std::string text = text_or_failure(office_preview_text(local));
        if (request.quick_look) {
            return summary_with_thumbnail("Office", local, request.image_box,
                                          [&](bool) { return text; });
        }
        content = summary("Office", text);
        content.image = system_thumbnail(local, request.image_box);
        // Without a thumbnail the shape remains summary and the extra sentence is left out.
        if (!content.image.isNull()) {
            content.shape = ContentShape::thumb;
            content.text += "\n\nSystem thumbnail preview shown.";
        }
        return content;
    }
    case PreviewKind::Font:
        if (request.quick_look) {
            return summary_with_thumbnail("font", local, request.image_box, [&](bool) {
                return text_or_failure(font_preview_text(local));
            });
        }
        return summary("font", text_or_failure(font_preview_text(local)));
    case PreviewKind::Other:
        if (request.quick_look) {
            return summary_with_thumbnail("Other", local, request.image_box, [](bool) {
                return std::string("Enter / Open views with the associated app.");
            });
        }
        // With no thumbnail the content keeps its no_preview shape and empty text.
        content.image = system_thumbnail(local, request.image_box);
        if (!content.image.isNull()) {
            content.shape = ContentShape::thumb;
            content.kind_word = "Other";
            content.text = "System thumbnail preview. Enter / Open views with the associated app.";
        }
        return content;
    }
    // Each case above returns, so this is reached only by a kind value outside the listed ones.
    return content;
}

}  // namespace tovimar
