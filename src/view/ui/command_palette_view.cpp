/*
 * Treats the palette's widgets as a picture of WorkspaceState, which holds the query, the
 * highlight and the open flag. Typing, arrow keys, Enter, row clicks and presses outside change
 * that state through StoryWorkspace::update. The refreshed signal then runs sync, which shows,
 * fills or hides the card. build has to run in the constructor, because sync uses input_ and list_
 * without checking them.
 */
#include "view/ui/command_palette_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "commands/dialog_keys.h"
#include "commands/palette_commands.h"
#include "commands/ui/key_event_filter.h"
#include "data/translation.h"
#include "kit/choice_list.h"
#include "kit/kit_colors.h"
#include "kit/kit_line_edit.h"
#include "kit/overlay_foot.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

constexpr std::string_view kOverlayId = "palette-overlay";
constexpr int kPanelWidth = 640;
constexpr int kRowHeight = 32;
constexpr int kListMaxHeight = 360;


// Keeps the order of the filtered entries. A click passes run_palette_row nothing but the row's
// index, so sorting or skipping rows here would make a click run another command.
std::vector<ChoiceRow> palette_rows(std::string_view query) {
    std::vector<ChoiceRow> rows;
    for (const PaletteEntry& entry : filter_palette_entries(palette_catalogue(), query)) {
        rows.push_back({trq(entry.label), qsv(entry.shortcut)});
    }
    return rows;
}

}  // namespace

CommandPaletteView::CommandPaletteView(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(qsv(kOverlayId), Placement::top, parent), workspace_(workspace) {
    setProperty(key_context_property, qsv(palette_key_context));
    connect(this, &OverlayLayer::pressed_outside, this, [this] {
        if (workspace_) workspace_->update([](WorkspaceState& s) { s.palette_open = false; });
    });
    connect(workspace, &StoryWorkspace::refreshed, this, &CommandPaletteView::sync);
    build();
    hide();
}

void CommandPaletteView::build() {
    auto* panel = new OverlayPanel("palette-panel", 12);
    panel->setFixedWidth(kPanelWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(panel);
    auto* header_row = new QHBoxLayout(header);
    header_row->setContentsMargins(14, 10, 14, 10);
    header_row->setSpacing(10);
    auto* icon = new QLabel(header);
    show_stroke_icon(icon, StrokeIcon::magnifier, 16, PaletteToken::Muted);
    header_row->addWidget(icon);
    input_ = new KitLineEdit("palette-input", qs(tovimar::tr("Type a command or search...")),
                             KitLineEdit::Echo::plain, header);
    input_->setFrame(false);
    follow_theme_sheet(input_, [=] {
        return QString("background: transparent; border: none; font-size: 15px; color: %1;")
            .arg(palette_qcolor(PaletteToken::Text).name());
    });
    // The filter sees Up, Down and Enter before the line edit does, so the highlight moves while
    // the focus stays in the input.
    input_->installEventFilter(this);
    header_row->addWidget(input_, 1);
    column->addWidget(header);
    // The highlight goes back to row 0 with each change of the text, since the old index counted
    // rows of the previous filter result.
    connect(input_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!workspace_) return;
        workspace_->update([query = text.toStdString()](WorkspaceState& s) {
            s.palette_query = query;
            s.palette_selected = 0;
        });
    });

    list_ = new ChoiceList("palette-list", kRowHeight, kListMaxHeight, panel);
    column->addWidget(list_);
    connect(list_, &ChoiceList::row_pressed, this, [this](size_t row) {
        if (workspace_) workspace_->update([row](WorkspaceState& s) { run_palette_row(s, row); });
    });

    auto* footer = new OverlayFoot("palette-foot", panel);
    footer->add_key_hint(QString::fromUtf8("\u2191 \u2193"), qs(tovimar::tr("navigate")));
    footer->add_key_hint("Enter", qs(tovimar::tr("run")));
    footer->row()->addStretch(1);
    footer->add_text(qs(tovimar::tr("> commands")));
    footer->installEventFilter(this);
    footer_ = footer;
    column->addWidget(footer);
    set_panel(panel);
}

void CommandPaletteView::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.palette_open) {
        // shown_ marks the step from open to closed. Without it each refresh with the palette
        // closed would pull the focus back to the view from whatever widget has it.
        if (shown_) {
            shown_ = false;
            hide();
            workspace_->view()->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    // Runs once per request and then drops the flag, or the next refresh would erase what the user
    // has typed. The blocker keeps clear() from emitting textChanged, whose handler would start
    // another update in the middle of sync.
    if (state.palette_focus_pending) {
        const QSignalBlocker quiet(input_);
        input_->clear();
        workspace_->update_local([](WorkspaceState& s) { s.palette_focus_pending = false; });
    }
    list_->set_rows(palette_rows(state.palette_query), state.palette_selected);

    shown_ = true;
    present_overlay(*this, state.overlay_moves, kOverlayId);
    if (!input_->hasFocus()) input_->setFocus(Qt::OtherFocusReason);
}

bool CommandPaletteView::eventFilter(QObject* watched, QEvent* event) {
    // Only events that begin_overlay_drag takes end here; the footer's other events go on to the
    // base class.
    if (watched == footer_ && begin_overlay_drag(workspace_, watched, event, kOverlayId)) {
        return true;
    }
    if (watched == input_ && event->type() == QEvent::KeyPress && workspace_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // An empty list gives 0 here, as row_count() - 1 on an unsigned zero would wrap round
            // to a huge index.
            const size_t last = list_->row_count() == 0 ? 0 : list_->row_count() - 1;
            workspace_->update([key, last](WorkspaceState& s) {
                size_t& at = s.palette_selected;
                // Clamps before moving, because the stored index may lie beyond the rows now
                // listed. With 5 rows last is 4: a stored 9 becomes 4, Down leaves it there and Up
                // makes it 3. The highlight stops at both ends and does not wrap.
                at = std::min(at, last);
                if (key == Qt::Key_Down && at < last) ++at;
                if (key == Qt::Key_Up && at > 0) --at;
            });
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed even when no row matches, so the line edit does not see it.
            workspace_->update(run_palette_selection);
            return true;
        }
    }
    return OverlayLayer::eventFilter(watched, event);
}

void install_command_palette(StoryWorkspace& workspace) {
    workspace.overlays()->add(OverlayKind::command_palette,
                              new CommandPaletteView(&workspace, workspace.view()));
}

}  // namespace tovimar
