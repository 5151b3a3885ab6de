/*
 * Shows a reference table of keyboard shortcuts, filtered by group, scope and search text, in a
 * panel over the workspace. The widgets are built once in the constructor; after that sync brings
 * them in line with WorkspaceState on each refreshed signal and on typing in the search field.
 * Presses on a group, a scope or a close control only change that state, and the view follows on
 * the refresh. The table rows are the one part built anew, and only when group, scope or search
 * text differ from those last shown.
 */
#include "view/ui/keymap_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "commands/installed_keys.h"
#include "data/font_families.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/category_row.h"
#include "kit/dialog_parts.h"
#include "kit/element_builders.h"
#include "kit/key_chip.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/overlay_host.h"
#include "kit/plain_parts.h"
#include "kit/qt_text.h"
#include "kit/segmented_control.h"
#include "kit/settings_table.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "view/model/keymap_lines.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

// Serves as the layer's object name and as the key under which its drag offset is kept, so
// presenting and dragging must use the same id.
constexpr std::string_view kOverlayId = "keymap-overlay";
// Shared by the two key headings and the key cells of the rows, which keeps the columns under
// their titles.
constexpr int kKeyCell = 110;


// A strip with a 1 px line at its bottom (and a fill, for the table's head).
class RuledRow : public QWidget {
public:
    // Without a fill only the bottom line is painted and the background behind shows through, as
    // for the table's body rows.
    RuledRow(std::optional<PaletteToken> fill, QWidget* parent) : QWidget(parent), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (fill_) painter.fillRect(rect(), palette_qcolor(*fill_));
        // Painted after the fill, which would cover it otherwise. Layouts on a RuledRow leave a
        // bottom margin of 1 so that no cell lies over this line.
        painter.fillRect(QRect(0, height() - 1, width(), 1), palette_qcolor(PaletteToken::Border));
    }

private:
    std::optional<PaletteToken> fill_;
};

// A 110 px cell holding one key cap at its left or right end.
QWidget* key_cell(const std::string& key, bool at_right_end, QWidget* parent) {
    // The stretch goes on the side away from the key cap: before it the cap is pushed right, after
    // it the cap stays left.
    auto* cell = new QWidget(parent);
    cell->setFixedWidth(kKeyCell);
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    if (at_right_end) row->addStretch(1);
    row->addWidget(render_key_chip(qs(key), cell));
    if (!at_right_end) row->addStretch(1);
    return cell;
}

}  // namespace

// Starts hidden, whatever the state says; the first sync that finds keymap_open set shows it.
KeymapView::KeymapView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qs(std::string(kOverlayId)), Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, &KeymapView::close_silently);
    connect(workspace, &StoryWorkspace::refreshed, this, &KeymapView::sync);
    build();
    hide();
}

// Clears only the flag. Hiding the layer and handing back the focus are left to sync, so every way
// of closing that clears keymap_open ends the same.
void KeymapView::close_silently() {
    if (workspace_) workspace_->update([](WorkspaceState& s) { s.keymap_open = false; });
}

void KeymapView::build() {
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    // The lambdas hold this guarded pointer by value and test it before use, since it turns null
    // when the workspace is destroyed.
    const QPointer<StoryWorkspace> handle = workspace_;
    auto* panel = new OverlayPanel("keymap-panel", 10);
    panel->setFixedSize(800, 560);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = make_dialog_header(trq("Keyboard shortcuts"), panel);
    header_->setObjectName("keymap-dlg-h");
    // Lets eventFilter see presses on the header and turn them into a drag of the overlay.
    header_->installEventFilter(this);
    header_->layout()->addWidget(
        new OverlayHint(trq("Esc / click outside to close"), PaletteToken::Muted, header_));
    add_dialog_close_button(header_, "keymap-close", [this] { close_silently(); });
    column->addWidget(header_);

    auto* body = new QWidget(panel);
    auto* body_row = new QHBoxLayout(body);
    body_row->setContentsMargins(0, 0, 0, 0);
    body_row->setSpacing(0);
    auto* sidebar = new QWidget(body);
    sidebar->setObjectName("keymap-sidebar");
    sidebar->setFixedWidth(180);
    sidebar->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(sidebar, [] {
        return QString("#keymap-sidebar { border-right: 1px solid %1; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    auto* sidebar_column = new QVBoxLayout(sidebar);
    sidebar_column->setContentsMargins(rem / 2, rem / 2, rem / 2, rem / 2);
    sidebar_column->setSpacing(2);
    for (size_t i = 0; i < kKeymapGroups.size(); ++i) {
        CategoryRow* row = keymap_category_row(
            static_cast<int>(i), trq(kKeymapGroups[i]),
            [handle, i] {
                // Stores the choice and leaves the row's highlight alone; sync sets the highlight
                // of all group rows from the state.
                if (handle) {
                    handle->update([i](WorkspaceState& s) { s.keymap_group = static_cast<uint8_t>(i); });
                }
            },
            sidebar);
        groups_.push_back(row);
        sidebar_column->addWidget(row);
    }
    sidebar_column->addStretch(1);
    body_row->addWidget(sidebar);

    auto* main = new QWidget(body);
    auto* main_column = new QVBoxLayout(main);
    main_column->setContentsMargins(16, 12, 16, 12);
    main_column->setSpacing(rem / 2);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(rem / 2);
    auto* search_box = new QWidget(main);
    search_box->setFixedHeight(28);
    auto* search_row = new QHBoxLayout(search_box);
    search_row->setContentsMargins(0, 0, 0, 0);
    search_row->setSpacing(6);
    auto* magnifier = new QLabel(search_box);
    show_stroke_icon(magnifier, StrokeIcon::magnifier, 14, PaletteToken::Muted);
    search_row->addWidget(magnifier);
    // The field comes from the workspace's inputs rather than being created here. It may be null,
    // and the guarded pointer also covers its later destruction, so each use tests it first.
    search_ = workspace_->inputs().keymap_filter_input;
    if (search_) {
        search_->setParent(search_box);
        // setParent hides a widget, so the field has to be shown again after it moves into the
        // box.
        search_->show();
        search_row->addWidget(search_, 1);
        // The search text is not copied into WorkspaceState from here: sync reads it straight from
        // the field, so typing calls sync directly and needs no workspace refresh.
        connect(search_, &QLineEdit::textChanged, this, &KeymapView::sync);
    }
    tools->addWidget(search_box, 1);
    scope_ = new SegmentedControl(
        "keymap-scope", {trq(kKeymapScopes[0]), trq(kKeymapScopes[1]), trq(kKeymapScopes[2])},
        main);
    connect(scope_, &SegmentedControl::selected, this, [handle](int index) {
        if (handle) {
            handle->update([index](WorkspaceState& s) { s.keymap_scope = static_cast<uint8_t>(index); });
        }
    });
    tools->addWidget(scope_);
    main_column->addLayout(tools);

    auto* table = new QWidget(main);
    table->setObjectName("keymap-table");
    table->setAttribute(Qt::WA_StyledBackground);
    follow_theme_sheet(table, [] {
        return QString("#keymap-table { border: 1px solid %1; border-radius: 6px; }")
            .arg(palette_qcolor(PaletteToken::Border).name());
    });
    auto* table_column = new QVBoxLayout(table);
    // One pixel on each side keeps the children off the border that the style sheet draws.
    table_column->setContentsMargins(1, 1, 1, 1);
    table_column->setSpacing(0);
    auto* head = new RuledRow(PaletteToken::Raised, table);
    head->setFixedHeight(28);
    auto* head_row = new QHBoxLayout(head);
    // Same margins and spacing as the rows in show_lines; change both together or the headings no
    // longer line up with their columns.
    head_row->setContentsMargins(rem / 2, 0, rem / 2, 1);
    head_row->setSpacing(rem / 2);
    // A heading without a width takes the remaining room and is left-aligned; one with a width
    // stays at it and is right-aligned, above the key caps.
    const auto heading = [&](const char* title, std::optional<int> width) {
        QLabel* cell = plain_header_cell(trq(title), PaletteToken::Muted, head);
        cell->setAlignment((width ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        size_table_cell(cell, width);
        head_row->addWidget(cell, width ? 0 : 1);
    };
    heading("Action", std::nullopt);
    heading("Windows", kKeyCell);
    heading("Yazi", kKeyCell);
    table_column->addWidget(head);
    auto* scroll = new QScrollArea(table);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet("QScrollArea { background: transparent; }");
    list_ = new QWidget;
    list_->setObjectName("keymap-list");
    list_rows_ = new QVBoxLayout(list_);
    list_rows_->setContentsMargins(0, 0, 0, 0);
    list_rows_->setSpacing(0);
    scroll->setWidget(list_);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the list's background filling on; before it, this call
    // would be undone and the list would paint over the panel.
    list_->setAutoFillBackground(false);
    table_column->addWidget(scroll, 1);
    main_column->addWidget(table, 1);
    body_row->addWidget(main, 1);
    column->addWidget(body, 1);

    QWidget* footer = make_dialog_footer(rem, panel);
    // The cast relies on make_dialog_footer giving its footer a horizontal layout. Index 0 puts
    // the hint ahead of whatever that layout already holds.
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    buttons->insertWidget(0, plain_text(trq("Customize in Settings \u2192 Keys"), 11,
                                        PaletteToken::Muted, footer));
    auto* done = new KitButton(trq("Close"), ButtonStyle::plain, ButtonSize::small, footer);
    done->setObjectName("keymap-close-btn");
    connect(done, &QAbstractButton::clicked, this, &KeymapView::close_silently);
    buttons->addWidget(done);
    column->addWidget(footer);
    set_panel(panel);
}

// Rebuilds the table body from the lines that keymap_lines picks for the group, scope and search
// text. Calling it with unchanged arguments costs one comparison, so sync can do so on every
// refresh.
void KeymapView::show_lines(size_t group, size_t scope, const std::string& search) {
    // Key bindings and text size are not part of this key. Closing resets shown_, so the next
    // opening reads both afresh even with the same group, scope and text.
    const auto key = std::make_tuple(group, scope, search);
    if (shown_ == key) return;
    shown_ = key;
    const InstalledKeys& keys = installed_keys();
    const std::vector<KeymapLine> lines =
        keymap_lines(keys.key_map, yazi_keys_by_command(keys.hints), group, scope, search);
    clear_layout(list_rows_);
    const int rem = static_cast<int>(ui_text_size(workspace_->state().current_settings));
    for (size_t i = 0; i < lines.size(); ++i) {
        auto* row = new RuledRow(std::nullopt, list_);
        row->setObjectName(QString("keymap-row-%1").arg(i));
        row->setMinimumHeight(32);
        auto* cells = new QHBoxLayout(row);
        cells->setContentsMargins(rem / 2, 0, rem / 2, 1);
        cells->setSpacing(rem / 2);
        QLabel* label = plain_text(trq(lines[i].label), 12, PaletteToken::Text, row);
        label->setMinimumWidth(0);
        // The Ignored policy drops the text's own width from the layout, so a long label is cut
        // instead of pushing the key cells out of their columns.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        cells->addWidget(label, 1);
        // The Windows cap moves to the right end only in the Windows scope and stands at the left
        // otherwise; the Yazi cap is at the right end in every scope.
        cells->addWidget(key_cell(lines[i].windows, scope == kKeymapScopeWindows, row));
        cells->addWidget(key_cell(lines[i].yazi, true, row));
        list_rows_->addWidget(row);
    }
    // Takes up the spare height below the last row, so a few rows stay at the top instead of
    // spreading out. It is added again with each rebuild because the layout was cleared.
    list_rows_->addStretch(1);
}

// Carries the state over to the widgets. It runs on every refresh, open or not, so each step has
// to be harmless when repeated.
void KeymapView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.keymap_open) {
        // Only the change from visible to hidden gives the focus back to the workspace; without
        // this test every refresh with the overlay closed would pull the focus there.
        if (isVisible()) {
            hide();
            shown_.reset();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // A stored group past the end of kKeymapGroups falls back to the first group, for the
    // highlight as well as for the rows.
    const size_t group = state.keymap_group < kKeymapGroups.size() ? state.keymap_group : 0;
    for (size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i]->selected() != (i == group)) groups_[i]->set_selected(i == group);
    }
    scope_->set_current(state.keymap_scope);
    show_lines(group, state.keymap_scope, search_ ? search_->text().toStdString() : std::string());
    present_overlay(*this, state.overlay_moves, kOverlayId);
    // A press on a group or a scope keeps the typing in the search field.
    if (search_ && !search_->hasFocus()) search_->setFocus(Qt::OtherFocusReason);
}

// Offers the header's events to the overlay drag; one that the drag takes stops here, and the rest
// go on to the base class.
bool KeymapView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    return OverlayLayer::eventFilter(watched, event);
}

// The workspace's view becomes the Qt parent and so deletes the overlay with itself.
void install_keymap_view(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::keymap, new KeymapView(&workspace, workspace.view()));
}

}  // namespace tovimar
