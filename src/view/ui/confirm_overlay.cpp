/*
 * Shows the workspace's pending question as a dialog and passes the reply back. sync runs on each
 * refresh: it hides the overlay when nothing is pending, rebuilds the panel only when the question
 * differs from shown_, and then copies ticks, button state and position from WorkspaceState to the
 * widgets. A click on a tick only flips a flag in the state, and sync draws the result. Cancel,
 * the cross and a press outside end in answer(false), the Yes button in answer(true).
 */
#include "view/ui/confirm_overlay.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "data/font_families.h"
#include "data/translation.h"
#include "kit/applied_palette.h"
#include "kit/dialog_parts.h"
#include "kit/element_builders.h"
#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/stroke_icon.h"
#include "kit/styled_icons.h"
#include "kit/theme_follow.h"
#include "kit/tick_row.h"
#include "ops/shell_icon_cache.h"
#include "kit/overlay_focus.h"
#include "view/model/confirm_model.h"
#include "workspace/confirm_answer.h"
#include "workspace/overlay_moves.h"
#include "workspace/ui/overlay_drag.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr std::string_view kConfirmOverlayId = "confirm-overlay";

QLabel* text_label(const QString& text, int px, PaletteToken colour, QWidget* parent,
                   bool bold = false) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(px);
    if (bold) font.setWeight(QFont::DemiBold);
    label->setFont(font);
    // The panel's width is fixed, so a long text has to wrap and grow downwards.
    label->setWordWrap(true);
    follow_theme_role(label, colour);
    return label;
}

}  // namespace

// Recognises the header by its object name, not by a stored pointer, because build makes a new
// header for each question. Renaming it in one place only would stop the dragging.
bool ConfirmOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The header is the handle that moves the dialog.
    if (watched->objectName() == "confirm-dlg-h" &&
        begin_overlay_drag(workspace_, watched, event, kConfirmOverlayId)) {
        return true;
    }
    return OverlayLayer::eventFilter(watched, event);
}

ConfirmOverlay::ConfirmOverlay(StoryWorkspace* workspace, QWidget* parent)
    : OverlayLayer(QString::fromLatin1(kConfirmOverlayId.data(), kConfirmOverlayId.size()),
                   Placement::centred, parent),
      workspace_(workspace) {
    connect(this, &OverlayLayer::pressed_outside, this, [this] { answer(false); });
    connect(workspace, &StoryWorkspace::refreshed, this, &ConfirmOverlay::sync);
    hide();
    // Shows a question that was already pending when the overlay was made, without waiting for the
    // next refresh.
    sync();
}

// Changes the state and leaves the widgets alone: the dialog disappears when sync finds
// pending_confirm empty. Yes and No take different routes, confirm_take_yes and
// answer_pending_confirm, so a change to one does not cover the other.
void ConfirmOverlay::answer(bool yes) {
    if (!workspace_) return;
    workspace_->update([yes](WorkspaceState& s) {
        if (yes) {
            confirm_take_yes(s, note_now());
        } else {
            answer_pending_confirm(s, false, note_now());
        }
    });
}

void ConfirmOverlay::sync() {
    if (!workspace_) return;
    const WorkspaceState& state = workspace_->state();
    if (!state.pending_confirm) {
        // Forgetting the question makes the same one, asked again later, build a new panel with
        // freshly read names.
        shown_.reset();
        hide();
        return;
    }
    // Comparing first keeps the panel across refreshes that change only a tick or the position.
    // Rebuilding each time would replace the buttons while the user is using them.
    if (shown_ != state.pending_confirm) {
        build(*state.pending_confirm);
        shown_ = state.pending_confirm;
    }
    // Both tick pointers are null for kinds of question that do not offer them.
    if (purge_ack_) purge_ack_->set_ticked(state.purge_acknowledged);
    if (dont_ask_) dont_ask_->set_ticked(state.confirm_dont_ask);
    // Evaluated on each refresh, so ticking a box can enable Yes without a new panel.
    yes_->setEnabled(confirm_yes_enabled(state));
    const OverlayOffset offset = overlay_drag_offset(state.overlay_moves, kConfirmOverlayId);
    set_offset(QPointF(offset.x, offset.y));
    setGeometry(parentWidget()->rect());
    show();
    // A question whose Yes cannot be undone starts on its safe answer.
    focus_overlay_first(*this, confirm_look(shown_->kind).safe_first ? no_ : yes_);
}

// Makes the whole panel anew for one question, with confirm_look choosing the optional parts. It
// uses workspace_ unchecked, so the caller must have tested it, as sync does. It always sets yes_
// and no_, which sync then uses without a null check.
void ConfirmOverlay::build(const PendingConfirm& confirm) {
    // deleteLater, because a refresh may come from within a click on one of this panel's own
    // buttons, and that button must outlive its signal.
    if (panel()) panel()->deleteLater();
    // These point into the panel that is going away. Were they kept, sync would call set_ticked on
    // deleted rows when the new question has no such tick.
    purge_ack_ = dont_ask_ = nullptr;
    const WorkspaceState& state = workspace_->state();
    const ConfirmLook look = confirm_look(confirm.kind);
    // The text size cut to whole pixels, from which the spacings below follow by integer division.
    // At 16 the plain message is 12 px, the list's margin 4 and the gap above the tick 8; at 15
    // they are 11, 3 and 7.
    const int rem = static_cast<int>(ui_text_size(state.current_settings));
    const QPointer<StoryWorkspace> handle = workspace_;

    auto* panel = new OverlayPanel("confirm-panel", 10);
    panel->setFixedWidth(look.panel_width);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* header = make_dialog_header(QString::fromStdString(confirm.title), panel);
    header->setObjectName("confirm-dlg-h");
    header->installEventFilter(this);
    auto* close = new KitButton("", ButtonStyle::ghost, ButtonSize::extra_small, header);
    close->setObjectName("confirm-x");
    show_stroke_icon(close, StrokeIcon::cross, 14, PaletteToken::Muted);
    connect(close, &QAbstractButton::clicked, this, [this] { answer(false); });
    header->layout()->addWidget(close);
    column->addWidget(header);

    QWidget* body = make_dialog_body(rem, panel);
    // The cast is unchecked: it relies on make_dialog_body giving its widget a vertical box
    // layout. The footer below relies on a horizontal one in the same way.
    auto* body_column = static_cast<QVBoxLayout*>(body->layout());
    const QString message = QString::fromStdString(confirm.message);
    if (look.permanent) {
        auto* warning = new QWidget(body);
        warning->setObjectName("confirm-warning");
        warning->setAttribute(Qt::WA_StyledBackground);
        // The id selector limits the background and radius to this box; a bare rule would pass on
        // to the labels inside it.
        warning->setStyleSheet(
            QStringLiteral("#confirm-warning { background: %1; border-radius: "
                           "8px; }")
                .arg(palette_qcolor(PaletteToken::DangerSoft).name(QColor::HexArgb)));
        auto* row = new QHBoxLayout(warning);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(10);
        auto* icon = new QLabel(warning);
        show_stroke_icon(icon, StrokeIcon::warning, 16, PaletteToken::Danger);
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(text_label(QString::fromStdString(tovimar::tr("This can't be undone.")),
                                    13, PaletteToken::Text, warning, true));
        texts->addWidget(text_label(message, 13, PaletteToken::Muted, warning));
        row->addLayout(texts, 1);
        body_column->addWidget(warning);
    } else {
        body_column->addWidget(text_label(message, rem * 3 / 4, PaletteToken::Muted, body));
    }

    // The folder flags are read once, here, not on every refresh.
    const ConfirmNames names = confirm_names(confirm.kind, state.confirm_targets);
    if (!names.rows.empty()) {
        auto* list = new QWidget(body);
        list->setObjectName("confirm-names");
        list->setAttribute(Qt::WA_StyledBackground);
        list->setStyleSheet(QStringLiteral("#confirm-names { border: 1px solid %1; border-radius: "
                                           "6px; }")
                                .arg(palette_qcolor(PaletteToken::Border).name(QColor::HexArgb)));
        auto* rows = new QVBoxLayout(list);
        const int quarter = rem / 4;
        rows->setContentsMargins(quarter, quarter, quarter, quarter);
        rows->setSpacing(0);
        // path_row_element wants a cache, and no pane's cache is at hand here. This one is const
        // and default-constructed, and every build shares it.
        static const ShellIconMemoryCache no_icons;
        for (const ConfirmName& name : names.rows) {
            rows->addWidget(path_row_element(name.name, name.is_folder, no_icons, list));
        }
        if (names.more) {
            QLabel* more =
                text_label(QString::fromStdString(*names.more), 12, PaletteToken::Muted, list);
            more->setFixedHeight(24);
            rows->addWidget(more);
        }
        body_column->addSpacing(quarter);
        body_column->addWidget(list);
    }
    if (look.permanent) {
        // The callback is a plain function without a receiver object, so it checks the guarded
        // handle itself in case the workspace is gone.
        purge_ack_ = new TickRow(
            "purge-ack",
            QString::fromStdString(
                tovimar::tr("I understand these items will be permanently deleted")),
            13, PaletteToken::Text,
            [handle] {
                if (handle) {
                    handle->update(
                        [](WorkspaceState& s) { s.purge_acknowledged = !s.purge_acknowledged; });
                }
            },
            body);
        purge_ack_->setContentsMargins(0, rem / 2, 0, 0);
        body_column->addWidget(purge_ack_);
    }
    column->addWidget(body, 1);

    QWidget* footer = make_dialog_footer(rem, panel);
    auto* buttons = static_cast<QHBoxLayout*>(footer->layout());
    if (look.offers_dont_ask) {
        dont_ask_ = new TickRow(
            "confirm-dont-ask", QString::fromStdString(tovimar::tr("Don't ask again")), 12,
            PaletteToken::Muted,
            [handle] {
                if (handle) {
                    handle->update(
                        [](WorkspaceState& s) { s.confirm_dont_ask = !s.confirm_dont_ask; });
                }
            },
            footer);
        // Index 0 puts the tick ahead of whatever the footer's row already holds, while Cancel and
        // Yes are appended at its end.
        buttons->insertWidget(0, dont_ask_);
    }
    auto* no = new KitButton(QString::fromStdString(tovimar::tr("Cancel")), ButtonStyle::ghost,
                             ButtonSize::small, footer);
    no->setObjectName("confirm-no");
    no_ = no;
    connect(no, &QAbstractButton::clicked, this, [this] { answer(false); });
    buttons->addWidget(no);
    auto* yes = new KitButton(QString::fromStdString(look.yes_label),
                              look.destructive ? ButtonStyle::danger : ButtonStyle::primary,
                              ButtonSize::small, footer);
    yes->setObjectName("confirm-yes");
    if (look.permanent) {
        show_stroke_icon(yes, StrokeIcon::trash, 14, Qt::white);
    }
    connect(yes, &QAbstractButton::clicked, this, [this] { answer(true); });
    buttons->addWidget(yes);
    yes_ = yes;
    column->addWidget(footer);
    set_panel(panel);
}

}  // namespace tovimar
