/*
 * Builds a fixed 640 by 440 panel once, then refreshes its contents from the workspace state.
 * Presses, tab changes and typing are turned into changes handed to the workspace's `update`, and
 * the `refreshed` signal leads back into `sync`, which fills the tabs, filter, buttons and table
 * or hides the overlay. `build` has to run before the first `sync`, because `sync` uses the
 * widgets it creates. Whether the dialog is open, which tab is chosen and how far the panel was
 * dragged live in the workspace state, not in this widget.
 */
#include "view/ui/recycle_bin_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "commands/recycle_bin_commands.h"
#include "data/app_log.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/dialog_parts.h"
#include "kit/element_builders.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "view/model/recycle_bin_rows.h"
#include "view/ui/recycle_bin_table.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Serves as the overlay's object name and as the key for its drag offset. `eventFilter` starts a
// drag under this id and `sync` reads the offset back under it, so the two have to agree.
constexpr std::string_view kTrashOverlayId = "trash-overlay";


}  // namespace

// Needs a live workspace, since `build` reads its settings and inputs straight away. Later
// callbacks go through a QPointer and do nothing once the workspace is gone.
RecycleBinDialog::RecycleBinDialog(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(QString::fromLatin1(kTrashOverlayId.data(), int(kTrashOverlayId.size())),
                   Placement::centred, parent),
      workspace_(workspace) {
    // A press outside only clears the flag; the hiding itself happens in `sync` when it finds
    // `trash_open` false.
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { s.trash_open = false; });
    });
    connect(workspace, &StoryWorkspace::refreshed, this, &RecycleBinDialog::sync);
    build();
    hide();
}

// Lets the header act as the drag handle. A consumed event stops here, and the rest goes on to the
// base class filter.
bool RecycleBinDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched->objectName() == "trash-dlg-h" &&
        begin_overlay_drag(workspace_, watched, event, kTrashOverlayId)) {
        return true;
    }
    return OverlayLayer::eventFilter(watched, event);
}

void RecycleBinDialog::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    // The slots below hold this QPointer by value, so a click after the workspace is destroyed
    // finds null and is dropped.
    const QPointer<StoryWorkspace> handle = workspace_;
    // Wraps a state change as a click slot. The change is captured by value because the slot
    // outlives this function.
    const auto act = [handle](auto change) {
        return [handle, change] {
            if (handle) handle->update(change);
        };
    };

    auto* panel = new OverlayPanel("trash-panel", 10);
    panel->setFixedSize(640, 440);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* header = make_dialog_header(trq("Recycle Bin"), panel);
    // `eventFilter` recognises the header by this name; renaming one without the other ends
    // dragging.
    header->setObjectName("trash-dlg-h");
    header->installEventFilter(this);
    auto* icon = new QLabel(header);
    show_stroke_icon(icon, StrokeIcon::trash, 16, PaletteToken::Muted);
    // The cast relies on `make_dialog_header` using a horizontal layout. Index 0 puts the icon
    // ahead of what the header already holds.
    static_cast<QHBoxLayout*>(header->layout())->insertWidget(0, icon);
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header);
    close->setObjectName("trash-close");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this,
            act([](WorkspaceState& s) { s.trash_open = false; }));
    header->layout()->addWidget(close);
    column->addWidget(header);

    QWidget* body = make_dialog_body(rem, panel);
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    auto* tools = new QHBoxLayout;
    tools->setSpacing(rem / 2);
    // The labels start empty because they come from the view, which `sync` reads on each pass
    // while the dialog is open.
    tabs_ = new SegmentedControl("trash-tab", {QString(), QString()}, body);
    connect(tabs_, &SegmentedControl::selected, this, [handle](int tab) {
        if (handle) handle->update([tab](WorkspaceState& s) { s.trash_tab = uint8_t(tab); });
    });
    tools->addWidget(tabs_);
    tools->addStretch(1);
    filter_ = workspace_->inputs().trash_filter_input;  // the workspace's own input
    filter_->setFixedWidth(200);
    filter_->show();
    // `textEdited` fires for typing but not for `setText`, so the text `sync` writes back does not
    // start another update.
    connect(filter_, &QLineEdit::textEdited, this, [handle](const QString& text) {
        if (handle) {
            handle->update([text = text.toStdString()](WorkspaceState& s) { s.trash_filter = text; });
        }
    });
    tools->addWidget(filter_);
    body_column->addLayout(tools);

    auto* table = new QWidget(body);
    table->setObjectName("trash-tbl");
    table->setAttribute(Qt::WA_StyledBackground);
    // The sheet is passed as a function, so its colours are read from the palette at each call and
    // not frozen at build time.
    follow_theme_sheet(table, [] {
        return QStringLiteral("#trash-tbl { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Border).name(QColor::HexArgb));
    });
    auto* table_column = new QVBoxLayout(table);
    // The one pixel margin keeps the heading and the rows from painting over the table's border.
    table_column->setContentsMargins(1, 1, 1, 1);
    table_column->setSpacing(0);
    auto* head = new QWidget(table);
    head->setObjectName("trash-tbl-h");
    head->setFixedHeight(28);
    head->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(head, [] {
        return QStringLiteral("#trash-tbl-h { background: %1; border-bottom: 1px solid "
                              "%2; }")
            .arg(palette_qcolor(PaletteToken::Raised).name(QColor::HexArgb),
                 palette_qcolor(PaletteToken::Border).name(QColor::HexArgb));
    });
    auto* cells = new QHBoxLayout(head);
    cells->setContentsMargins(8, 0, 8, 0);
    cells->setSpacing(rem / 2);
    cells->addSpacing(16 + rem / 2 + 16);  // over the tick and the icon
    // The widths 150, 110 and 70 repeat kNameWidth, kDeletedWidth and kSizeWidth in the table
    // body, which paints its own columns. Change them in both places; the location column takes
    // what is left.
    cells->addWidget(column_header_cell(trq("Name"), 150, false, PaletteToken::Muted, head));
    cells->addWidget(column_header_cell(trq("Original location"), std::nullopt, false,
                                        PaletteToken::Muted, head),
                     1);
    cells->addWidget(column_header_cell(trq("Deleted"), 110, false, PaletteToken::Muted, head));
    cells->addWidget(column_header_cell(trq("Size"), 70, true, PaletteToken::Muted, head));
    table_column->addWidget(head);
    table_ = new RecycleBinTable(table);
    // The key arrives as a reference into the table's own rows, which a `sync` may replace, so the
    // change carries a copy.
    table_->on_toggle = [handle](const std::string& key) {
        if (handle) handle->update([key](WorkspaceState& s) { toggle_trash_tick(s, key); });
    };
    table_column->addWidget(table_, 1);
    body_column->addWidget(table, 1);
    column->addWidget(body, 1);

    QWidget* footer = make_dialog_footer(rem, panel);
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    auto* empty = new KitButton(trq("Empty Recycle Bin…"), ButtonStyle::ghost, ButtonSize::small,
                                footer);
    empty->setObjectName("trash-empty");
    empty->set_ink(palette_qcolor(PaletteToken::Danger));
    connect(empty, &QAbstractButton::clicked, this, act(ask_empty_shown_bin));
    // Index 0 keeps this button at the left; the stretch after it pushes the later buttons to the
    // right.
    buttons->insertWidget(0, empty);
    buttons->insertStretch(1, 1);
    auto* purge = new KitButton(trq("Delete permanently"), ButtonStyle::danger, ButtonSize::small,
                                footer);
    purge->setObjectName("trash-purge-sel");
    connect(purge, &QAbstractButton::clicked, this, act(ask_purge_ticked));
    buttons->addWidget(purge);
    auto* restore = new KitButton(trq("Restore"), ButtonStyle::primary, ButtonSize::small, footer);
    restore->setObjectName("trash-restore-sel");
    // `note_now` is called inside the change, so it gives the time of the restore and not the time
    // the dialog was built.
    connect(restore, &QAbstractButton::clicked, this,
            act([](WorkspaceState& s) { restore_ticked(s, note_now()); }));
    buttons->addWidget(restore);
    purge_ = purge;
    restore_ = restore;
    column->addWidget(footer);
    set_panel(panel);
}

// Brings the widgets in line with the workspace state. A closed dialog returns before the view is
// computed, so refreshes cost little while it is hidden.
void RecycleBinDialog::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.trash_open) {
        hide();
        return;
    }
    RecycleBinView view = recycle_bin_view(state);
    tabs_->set_labels({qs(view.system_tab), qs(view.app_tab)});
    tabs_->set_current(state.trash_tab);
    // Writing only on a difference matters while the user types: `setText` moves the cursor to the
    // end, which would disturb an edit in the middle of the text.
    if (filter_->text().toStdString() != state.trash_filter) filter_->setText(qs(state.trash_filter));
    // Both buttons act on ticked rows, so they are enabled only while the view reports ticks.
    purge_->setEnabled(view.ticks);
    restore_->setEnabled(view.ticks);

    // Three rows on tab 0 with "notes.txt" first give "system: 3 rows, trash-row-0 notes.txt". The
    // line has to be put together before the rows are moved into the table below.
    std::string line = (state.trash_tab == 0 ? "system: " : "app: ") +
                       std::to_string(view.rows.size()) + " rows";
    if (!view.rows.empty()) line += ", trash-row-0 " + view.rows.front().name;
    if (line != logged_) log_line("trash", logged_ = line);
    table_->set_rows(std::move(view.rows), std::move(view.empty_line));

    // The offset is read again on each pass, so a drag recorded in the state moves the panel here.
    // The overlay itself is stretched over its whole parent.
    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kTrashOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    setGeometry(parentWidget()->rect());
    show();
}

}  // namespace tovimar
