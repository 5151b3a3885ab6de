#pragma once
// The preview body's widgets for one resolved item: the placeholder, the notice, the folder
// Contents card and the file previews by kind, laid out from content built on the worker.

#include <QString>
#include <functional>
#include <string>

#include "preview/folder_contents.h"
#include "preview/preview_panel.h"
#include "preview/ui/preview_content.h"

class QWidget;

namespace tovimar {

QWidget* render_select_a_file(QWidget* parent);
QWidget* render_notice_card(const PreviewNotice& notice, QWidget* parent);
QWidget* render_contents_card(const FolderContents& contents, QWidget* parent);

// The step toolbar's buttons act through these; a missing one leaves its button inactive.
struct StepActions {
    std::function<void()> back;
    std::function<void()> forward;
};

// The text body shows `page` of the panel's 80-line pages.
struct TextPageView {
    std::string text;
    uint32_t page = 1;
    uint32_t count = 1;
    bool wrap = false;
};

// A file's preview; the image slot of a stepper card stays empty until its render arrives.
QWidget* render_file_preview(const std::string& display, const PreviewContent& content,
                             const TextPageView& text_page, const std::string& step_label,
                             const StepActions& steps, QWidget* parent);

}  // namespace tovimar
