/*
 * Shows the overlay that creates several files or folders at once, as a mirror of the workspace
 * state. The buttons and the kind control change the state through the workspace's update, and the
 * refreshed signal leads to sync, which shows or hides the overlay and fills its texts. shown_
 * holds the input of the last preview and is empty while the overlay is closed, so it serves both
 * as the cache key and as the open flag. build runs once, in the constructor, and makes the
 * widgets that sync relies on.
 */
#include "view/ui/bulk_create_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/command_context.h"
#include "commands/file_commands.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/dialog_parts.h"
#include "kit/element_builders.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/stroke_icon.h"
#include "kit/text_lines.h"
#include "platform/paths.h"
#include "view/model/bulk_create_preview.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Names the layer, the header drag and the entry passed to present_overlay with overlay_moves, so
// one constant keeps the three in agreement.
constexpr std::string_view kOverlayId = "bulk-create-overlay";


// One entry: its icon, its name and what creating does with it.
QWidget* preview_row(size_t i, const BulkCreatePreviewRow& entry, qreal dpr, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QString("bulk-create-row-%1").arg(i));
    row->setFixedHeight(24);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* icon = new QLabel(row);
    // The pixmap is made in device pixels and then marked with the ratio, so it stays 16 px wide
    // in the layout: a ratio of 1.5 gives 24 device pixels.
    QPixmap pixmap = path_icon_pixmap(entry.name, entry.folder, nullptr, static_cast<int>(16 * dpr));
    pixmap.setDevicePixelRatio(dpr);
    icon->setPixmap(pixmap);
    layout->addWidget(icon);
    layout->addWidget(new CutLine(qs(entry.name), kit_mono_family, 12.5, PaletteToken::Text, row),
                      1);
    // Entries that exist already or have an invalid name get the warning colour; the other
    // statuses stay muted.
    const bool warn =
        entry.status == BulkCreateStatus::exists || entry.status == BulkCreateStatus::invalid;
    QLabel* status = plain_text(qs(entry.text), 11, warn ? PaletteToken::Warn : PaletteToken::Muted,
                                row);
    status->setObjectName(QString("bulk-create-status-%1").arg(i));
    layout->addWidget(status);
    return row;
}

}  // namespace

// The workspace must not be null here, because build reads its settings at once. The overlay
// starts hidden and waits for a sync that finds bulk_create_open set.
BulkCreateView::BulkCreateView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, &BulkCreateView::close_silently);
    connect(workspace, &StoryWorkspace::refreshed, this, &BulkCreateView::sync);
    build();
    hide();
}

// Drops the typed text with the open flag, so it is not there at the next opening; the choice of
// files or folders is kept. The hiding itself is left to sync.
void BulkCreateView::close_silently() {
    if (!workspace_) return;
    workspace_->update([](WorkspaceState& s) {
        s.bulk_create_open = false;
        s.bulk_create_text.clear();
    });
}

void BulkCreateView::build() {
    // The interface text size in whole pixels, from which the gaps are derived: a size of 16 makes
    // rem / 2 a gap of 8.
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    // The lambdas below hold this QPointer by value, so they do nothing once the workspace is
    // gone.
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("bulk-create-panel", 10);
    panel->setFixedWidth(480);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header(trq("Create multiple items"), panel);
    header_->setObjectName("bulk-create-dlg-h");
    // Sends the header's events through eventFilter, where a drag of the card begins.
    header_->installEventFilter(this);
    where_ = new OverlayHint({}, PaletteToken::Muted, header_);
    header_->layout()->addWidget(where_);
    add_dialog_close_button(header_, "bulk-create-x", [this] { close_silently(); });
    column->addWidget(header_);

    QWidget* body = make_dialog_body(rem, panel);
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    auto* kind_row = new QHBoxLayout;
    kind_row->setSpacing(rem / 2);
    kind_ = new SegmentedControl("bulk-kind", {trq("Files"), trq("Folders")}, body);
    // Index 1 is "Folders" by the order of the labels above; sync maps the flag back to the same
    // index.
    connect(kind_, &SegmentedControl::selected, this, [handle](int index) {
        if (handle) handle->update([index](WorkspaceState& s) { s.bulk_create_folders = index == 1; });
    });
    kind_row->addWidget(kind_);
    kind_row->addWidget(plain_text(trq("End a line with \u201c/\u201d to make it a folder"), 11,
                                   PaletteToken::Muted, body),
                        1);
    body_column->addLayout(kind_row);

    text_ = new QLabel(body);
    text_->setObjectName("bulk-create-text");
    text_->setMinimumHeight(140);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel guesses the format by default, and a typed name such as "<b>" could be taken for
    // markup and vanish.
    text_->setTextFormat(Qt::PlainText);
    QFont mono(kit_mono_family);
    mono.setPixelSize(12);
    text_->setFont(mono);
    body_column->addWidget(text_);

    preview_title_ = plain_text(trq("Preview"), 11, PaletteToken::Muted, body);
    QFont bold = preview_title_->font();
    bold.setWeight(QFont::DemiBold);
    preview_title_->setFont(bold);
    preview_title_->setContentsMargins(0, rem / 2, 0, rem / 4);
    body_column->addWidget(preview_title_);
    auto* scroll = new QScrollArea(body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are 24 px high, so six fit (144 px) and a seventh (168 px) makes the list scroll.
    scroll->setMaximumHeight(160);
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    preview_ = new QWidget;
    preview_->setObjectName("bulk-create-preview");
    preview_rows_ = new QVBoxLayout(preview_);
    preview_rows_->setContentsMargins(0, 0, 0, 0);
    preview_rows_->setSpacing(0);
    scroll->setWidget(preview_);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget, which turns the background fill of its widget on; the card
    // would otherwise not show through.
    preview_->setAutoFillBackground(false);
    body_column->addWidget(scroll);
    column->addWidget(body);

    QWidget* footer = make_dialog_footer(rem, panel);
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    // Enter creates, so the line break's key is shown beside it.
    QWidget* submit_hint = key_hint("Enter", trq("create"), footer);
    submit_hint->setObjectName("bulk-create-key-submit");
    QWidget* line_hint = key_hint("Shift Enter", trq("new line"), footer);
    line_hint->setObjectName("bulk-create-key-line");
    // The hints are inserted at the front, before what the footer's layout already holds, while
    // the buttons are appended after it.
    buttons->insertWidget(0, submit_hint);
    buttons->insertWidget(1, line_hint);
    auto* cancel = new KitButton(trq("Cancel"), ButtonStyle::ghost, ButtonSize::small, footer);
    cancel->setObjectName("bulk-create-cancel");
    connect(cancel, &QAbstractButton::clicked, this, &BulkCreateView::close_silently);
    buttons->addWidget(cancel);
    ok_ = new KitButton(trq("Create"), ButtonStyle::primary, ButtonSize::small, footer);
    ok_->setObjectName("bulk-create-ok");
    connect(ok_, &QAbstractButton::clicked, this, [handle] {
        // Only the state is handed over: what gets created follows from the text at the time of
        // the press, not from the rows drawn.
        if (handle) handle->update([](WorkspaceState& s) { apply_bulk_create(s, note_now()); });
    });
    buttons->addWidget(ok_);
    column->addWidget(footer);
    set_panel(panel);
}

void BulkCreateView::show_preview(const Shown& next) {
    // An empty shown_ equals no input, so the first sync after opening always gets past this line,
    // even with no text typed.
    if (shown_ == next) return;
    shown_ = next;
    const BulkCreatePreview preview = bulk_create_preview(next.text, next.folders, next.folder);
    clear_layout(preview_rows_);
    for (size_t i = 0; i < preview.rows.size(); ++i) {
        preview_rows_->addWidget(preview_row(i, preview.rows[i], devicePixelRatioF(), preview_));
    }
    preview_rows_->addStretch(1);
    preview_title_->setVisible(!preview.rows.empty());
    // The scroll area is two levels up, as a scroll area's widget is a child of its viewport. It
    // hides with the title when there are no rows.
    preview_->parentWidget()->parentWidget()->setVisible(!preview.rows.empty());
    preview_->adjustSize();
    // The number is the preview's own count, not the number of rows drawn; at 0 the button reads
    // plain "Create".
    ok_->setText(preview.count == 0
                     ? trq("Create")
                     : qs(tr_named("Create {n}", {{"n", std::to_string(preview.count)}})));
}

void BulkCreateView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.bulk_create_open) {
        if (shown_) {
            // Makes the next opening read the disk again even for the same folder and text, and
            // lets further refreshes while closed return without work.
            shown_.reset();
            hide();
        }
        return;
    }
    const PanePtr pane = active_pane_entity(state);
    // Without an active pane the folder is an empty string.
    const std::string folder = pane ? pane->location.current_location : std::string();
    const std::string last = PathRules::last_component(folder);
    // The hint names just the last part of the path, or the whole path when there is no last part.
    where_->setText(qs(tr_named("in {dir}", {{"dir", last.empty() ? folder : last}})));
    kind_->set_current(state.bulk_create_folders ? 1 : 0);
    const bool empty = state.bulk_create_text.empty();
    text_->setText(empty ? trq("(one name per line, or a count like 5)")
                         : qs(state.bulk_create_text));
    // The sheet is written at every sync, so it takes up the current theme colours and text size;
    // a size of 16 gives 8 px of padding. The border is always in the accent colour, as on a
    // focused input.
    text_->setStyleSheet(QString("#bulk-create-text { color: %1; border: 1px solid %2; "
                                 "border-radius: 6px; padding: %3px; }")
                             .arg(palette_qcolor(empty ? PaletteToken::Muted : PaletteToken::Text)
                                      .name(),
                                  palette_qcolor(PaletteToken::Accent).name())
                             .arg(static_cast<int>(ui_text_size(state.current_settings)) / 2));
    show_preview({state.bulk_create_text, state.bulk_create_folders, folder});
    // The keys type through the workspace, so it keeps the focus.
    if (present_overlay(*this, state.overlay_moves, kOverlayId)) {
        workspace_->view()->setFocus(Qt::OtherFocusReason);
    }
}

bool BulkCreateView::eventFilter(QObject* watched, QEvent* event) {
    // Only the header starts a drag; an event that does not is passed on to the base class.
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    return OverlayLayer::eventFilter(watched, event);
}

void install_bulk_create_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::bulk_create,
                              new BulkCreateView(&workspace, workspace.view()));
}

}  // namespace tovimar
