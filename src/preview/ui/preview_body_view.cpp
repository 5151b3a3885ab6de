/*
 * Builds the widgets of the preview panel's body from content that has already been read.
 * render_file_preview() picks a builder by the content's shape, and the other render functions
 * cover the states without a file preview. Most builders start from card() and stack a title and
 * the content in its column. Nothing is kept between calls: each one returns a new widget owned by
 * the given parent, and a change of page or step needs a new call with new values.
 */
#include "preview/ui/preview_body_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "data/text_format.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/theme_follow.h"
#include "preview/preview_body_text.h"
#include "preview/ui/preview_summary_card.h"

namespace tovimar {
namespace {

// The size is in pixels and thus independent of the screen's DPI. The colour is tied to a theme
// role instead of being set once.
QLabel* text_line(const QString& text, int px, PaletteToken colour, QWidget* parent,
                  bool mono = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    if (mono) font.setFamily(kit_mono_family);
    font.setPixelSize(px);
    label->setFont(font);
    follow_theme_role(label, colour);
    return label;
}

// The frame always carries a QVBoxLayout. Several builders cast frame->layout() to that type
// without a check to add nested layouts or stretches, so another layout type here would break
// them.
QFrame* card(QWidget* parent, int inset = 12) {
    auto* frame = new QFrame(parent);
    frame->setProperty("kitRole", "summary-card");
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(8);
    return frame;
}

QLabel* title_line(const std::string& display, QWidget* parent) {
    QLabel* title = text_line(qs(display), 12, PaletteToken::Muted, parent);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Without this, a long path would set the label's minimum width to its full text and force the
    // whole panel to be that wide. The title is cut off instead.
    title->setMinimumWidth(1);
    return title;
}

// The picture scaled down to fit the box (never enlarged), centred.
class FittedImage : public QWidget {
public:
    FittedImage(QImage image, QWidget* parent) : QWidget(parent), image_(std::move(image)) {
        setObjectName("preview-image");
        setMinimumSize(1, 1);
        // With the Ignored policy the width comes from the panel alone, and the height takes
        // whatever the card has left.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // Scaling gives the largest size that fits with the proportions kept, and boundedTo() then
        // prevents enlargement. In a 200 x 200 widget, a 400 x 200 picture becomes 200 x 100 at
        // (0, 50), while a 100 x 50 picture keeps its size and sits at (50, 75).
        const QSize shown =
            image_.size().boundedTo(image_.size().scaled(size(), Qt::KeepAspectRatio));
        const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                           shown);
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image_);
    }

private:
    QImage image_;
};

// The picture, or the decoder's failure text in its place.
QWidget* image_box(const PreviewContent& content, QWidget* parent) {
    // A null image means there is nothing to paint. The label that replaces it has the same object
    // name and size policy, so the card is laid out alike in both cases, and it stays blank if
    // there is no error text either.
    if (!content.image.isNull()) return new FittedImage(content.image, parent);
    auto* box = new QLabel(parent);
    box->setObjectName("preview-image");
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumSize(1, 1);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    box->setWordWrap(true);
    box->setText(qs(content.image_error.value_or("")));
    return box;
}

// One line of a facts list: the stretch between the two labels pushes the value to the right edge.
QWidget* fact_row(const QString& label, const QString& value, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(22);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_line(label, 12, PaletteToken::Muted, row));
    layout->addStretch(1);
    layout->addWidget(text_line(value, 11, PaletteToken::Text, row, true));
    return row;
}

// Shows one page of text that has already been cut into pages. The text comes from the page, while
// the content only decides between Markdown and plain text.
QWidget* text_body(const std::string& display, const PreviewContent& content,
                   const TextPageView& page, QWidget* parent) {
    QFrame* frame = card(parent, 8);
    auto* head = new QHBoxLayout;
    head->addWidget(title_line(display, frame), 1);
    // Untranslated, page 2 of 5 of a plain file reads "Text page 2/5  ([/])".
    head->addWidget(
        text_line(qs(tr_positional("{} page {}/{}  ([/])",
                                   {content.markdown ? "Markdown" : "Text",
                                    std::to_string(page.page), std::to_string(page.count)})),
                  12, PaletteToken::Muted, frame));
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(head);
    QWidget* box = nullptr;
    if (content.markdown) {
        auto* md = new QTextBrowser(frame);
        md->setProperty("kitRole", "card-box");
        md->setObjectName(qs("preview-md-" + display));
        md->setMarkdown(qs(page.text));
        // A click on a link would otherwise make the browser load the target in place of the
        // preview.
        md->setOpenLinks(false);
        box = md;
    } else {
        auto* plain = new QPlainTextEdit(frame);
        plain->setProperty("kitRole", "card-box");
        plain->setReadOnly(true);
        QFont font = plain->font();
        font.setFamily(kit_mono_family);
        font.setPixelSize(12);
        plain->setFont(font);
        // Wrapping applies to plain text only; the Markdown branch does not look at page.wrap.
        // Without wrapping, long lines scroll sideways.
        plain->setLineWrapMode(page.wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        plain->setPlainText(qs(page.text));
        box = plain;
    }
    // The holder gives both kinds of text box the same outer object name, although the Markdown
    // box also has one of its own made from the path.
    auto* holder = new QWidget(frame);
    holder->setObjectName("preview-text");
    auto* holder_layout = new QVBoxLayout(holder);
    holder_layout->setContentsMargins(0, 0, 0, 0);
    holder_layout->addWidget(box);
    frame->layout()->addWidget(holder);
    return frame;
}

// Shows the summary above a scrolling list with one label per entry, so the cost of building it
// grows with the number of entries passed in.
QWidget* archive_body(const std::string& display, const PreviewContent& content, QWidget* parent) {
    QFrame* frame = card(parent, 8);
    frame->layout()->addWidget(title_line(display, frame));
    QLabel* summary = text_line(qs(content.text), 12, PaletteToken::Text, frame, true);
    summary->setWordWrap(true);
    frame->layout()->addWidget(summary);
    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName("preview-archive-tree");
    scroll->setProperty("kitRole", "card-box");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent, because setWidget() below makes the scroll area its owner.
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (size_t i = 0; i < content.entries.size(); ++i) {
        QLabel* row = text_line(qs(shown_archive_entry_name(content.entries[i])), 12,
                                PaletteToken::Muted, list, true);
        // Named by position, which stays unique even when an archive holds two entries with the
        // same name.
        row->setObjectName(qs("zip-ent-" + std::to_string(i)));
        rows->addWidget(row);
    }
    // The list is stretched to the viewport's height, so without this a few entries would be
    // spread over it instead of staying at the top.
    rows->addStretch(1);
    scroll->setWidget(list);
    frame->layout()->addWidget(scroll);
    return frame;
}

// An empty action means there is no step in that direction: the button is shown disabled and is
// not connected.
QPushButton* step_button(const char* id, const char* label, const std::function<void()>& action,
                         QWidget* parent) {
    auto* button = new QPushButton(qs(tovimar::tr(label)), parent);
    button->setObjectName(id);
    button->setProperty("kitRole", "kit-button");
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(static_cast<bool>(action));
    // With the button itself as context, the connection ends when the button is deleted. The
    // action is copied into it and can outlive the StepActions it came from.
    if (action) QObject::connect(button, &QPushButton::clicked, button, action);
    return button;
}

// Shows one step of a file that is paged through, with the step's picture if there is one and its
// text below. The picture is optional here, so a missing one is left out and image_error is not
// shown.
QWidget* stepper_body(const std::string& display, const PreviewContent& content,
                      const std::string& step_label, const StepActions& steps, QWidget* parent) {
    QFrame* frame = card(parent, 8);
    frame->layout()->addWidget(title_line(display, frame));
    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    bar->addWidget(
        text_line(qs(content.kind_word + " \u00b7 " + step_label), 12, PaletteToken::Muted, frame));
    bar->addStretch(1);
    bar->addWidget(step_button("preview-page-prev", "Prev page", steps.back, frame));
    bar->addWidget(step_button("preview-page-next", "Next page", steps.forward, frame));
    static_cast<QVBoxLayout*>(frame->layout())->addLayout(bar);
    const bool has_image = !content.image.isNull();
    if (has_image) frame->layout()->addWidget(image_box(content, frame));
    QLabel* text = text_line(qs(content.text), 11, PaletteToken::Muted, frame, true);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* scroll = new QScrollArea(frame);
    scroll->setObjectName(has_image ? "preview-media-sum" : "preview-media-text");
    scroll->setProperty("kitRole", "card-box");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The label was created as a child of the frame; this call moves it into the scroll area,
    // which then owns it.
    scroll->setWidget(text);
    // Limits the text beside a picture to 120 px, so the picture gets the rest of the height;
    // longer text scrolls.
    if (has_image) scroll->setMaximumHeight(120);
    frame->layout()->addWidget(scroll);
    if (!has_image) static_cast<QVBoxLayout*>(frame->layout())->addStretch(1);
    return frame;
}

// The picture may be missing here: image_box() then shows the failure text in the same place.
QWidget* image_body(const std::string& display, const PreviewContent& content, QWidget* parent) {
    QFrame* frame = card(parent, 8);
    frame->layout()->addWidget(title_line(display, frame));
    frame->layout()->addWidget(image_box(content, frame));
    return frame;
}

// The system thumbnail over the kind's text.
QWidget* thumb_body(const std::string& display, const PreviewContent& content, QWidget* parent) {
    QFrame* frame = card(parent, 8);
    frame->layout()->addWidget(title_line(display, frame));
    frame->layout()->addWidget(image_box(content, frame));
    QLabel* text = text_line(qs(content.text), 11, PaletteToken::Muted, frame, true);
    text->setObjectName(qs("preview-thumb-meta-" + content.kind_word));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Unlike in the stepper, there is no scroll area here, so text beyond 120 px is cut off.
    text->setMaximumHeight(120);
    frame->layout()->addWidget(text);
    return frame;
}

// The path wraps here instead of being cut as in title_line(), so all of a path with places to
// break can be read.
QWidget* no_preview_body(const std::string& display, QWidget* parent) {
    QFrame* frame = card(parent);
    frame->layout()->addWidget(
        text_line(qs(tovimar::tr("No preview")), 14, PaletteToken::Muted, frame));
    QLabel* path = text_line(qs(display), 12, PaletteToken::Text, frame, true);
    path->setWordWrap(true);
    frame->layout()->addWidget(path);
    static_cast<QVBoxLayout*>(frame->layout())->addStretch(1);
    return frame;
}

}  // namespace

// A bare centred label without a card.
QWidget* render_select_a_file(QWidget* parent) {
    QLabel* label = text_line(qs(tovimar::tr("select a file")), 14, PaletteToken::Muted, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget* render_notice_card(const PreviewNotice& notice, QWidget* parent) {
    QFrame* frame = card(parent);
    frame->layout()->addWidget(text_line(qs(notice.title), 14, PaletteToken::Muted, frame));
    QLabel* body = text_line(qs(notice.body), 12, PaletteToken::Text, frame, true);
    body->setWordWrap(true);
    frame->layout()->addWidget(body);
    static_cast<QVBoxLayout*>(frame->layout())->addStretch(1);
    return frame;
}

// Summarises a folder: the two counts in the heading, the same counts as labelled rows, the
// largest and newest entries, and then the first names below a rule. All figures come ready from
// the caller.
QWidget* render_contents_card(const FolderContents& contents, QWidget* parent) {
    QFrame* frame = card(parent);
    auto* head = new QHBoxLayout;
    head->addWidget(text_line(qs(tovimar::tr("Contents")), 12, PaletteToken::Muted, frame));
    head->addStretch(1);
    QLabel* counts = text_line(
        qs(std::to_string(contents.folders) + " \u00b7 " + std::to_string(contents.files)), 11,
        PaletteToken::Text, frame, true);
    head->addWidget(counts);
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());
    layout->addLayout(head);
    const std::string dash = "\u2014";
    layout->addWidget(
        fact_row(qs(tovimar::tr("Folders")), qs(std::to_string(contents.folders)), frame));
    layout->addWidget(
        fact_row(qs(tovimar::tr("Files")), qs(std::to_string(contents.files)), frame));
    // A missing name becomes a dash, but the size is still added after it; the "Newest" row has
    // only the name or the dash.
    layout->addWidget(fact_row(
        qs(tovimar::tr("Largest")),
        qs(contents.largest_name.value_or(dash) + " \u00b7 " + format_size(contents.largest_size)),
        frame));
    layout->addWidget(
        fact_row(qs(tovimar::tr("Newest")), qs(contents.newest_name.value_or(dash)), frame));
    auto* rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    for (const std::string& name : contents.first_names) {
        auto* row = new QWidget(frame);
        row->setFixedHeight(28);
        auto* row_layout = new QHBoxLayout(row);
        row_layout->setContentsMargins(0, 0, 0, 0);
        row_layout->setSpacing(8);
        auto* icon = new QLabel(row);
        icon->setPixmap(path_icon_pixmap(name, true, nullptr, 14));
        row_layout->addWidget(icon);
        row_layout->addWidget(text_line(qs(name), 12, PaletteToken::Text, row), 1);
        layout->addWidget(row);
    }
    // Takes up the spare height, so the rows stay together at the top of the card.
    layout->addStretch(1);
    return frame;
}

// The page is used only by the text shape and the step label and actions only by the stepper
// shape; for other shapes their values have no effect.
QWidget* render_file_preview(const std::string& display, const PreviewContent& content,
                             const TextPageView& text_page, const std::string& step_label,
                             const StepActions& steps, QWidget* parent) {
    // There is no default case, so a compiler can warn when a new shape is not handled.
    switch (content.shape) {
        case ContentShape::text:
            return text_body(display, content, text_page, parent);
        case ContentShape::image:
            return image_body(display, content, parent);
        case ContentShape::archive:
            return archive_body(display, content, parent);
        case ContentShape::stepper:
            return stepper_body(display, content, step_label, steps, parent);
        case ContentShape::summary:
            return render_preview_summary_card(content.kind_word, qs(display), qs(content.text),
                                               parent);
        case ContentShape::thumb:
            return thumb_body(display, content, parent);
        case ContentShape::no_preview:
            return no_preview_body(display, parent);
    }
    // Reached only if the shape holds a value outside the listed cases; the function still returns
    // a widget then, not null.
    return no_preview_body(display, parent);
}

}  // namespace tovimar
