/*
 * Paints one dock tree as rows of equal height and turns mouse and key events on them into edits
 * of the workspace state. sync copies the parts of the model it needs into shown_, then rebuilds
 * rows_, bounds_ and the end marker from that copy; painting, hit tests and tooltips read these
 * until the next sync. Presses, drags and releases edit the workspace's model and not shown_, so
 * their effect on the rows appears after another sync. The rename input is a real child widget
 * laid over the painted row.
 */
#include "left_dock/ui/dock_row_list.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/truncate.h"
#include "left_dock/dock_tree_edits.h"
#include "left_dock/ui/dock_row_menus.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

// Unpacks 0xRRGGBB: 0x3366cc gives red 51, green 102, blue 204.
QColor rgb(uint32_t value, int alpha = 255) {
    return QColor((value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff, alpha);
}

// Ends the rename on Enter and focus loss, cancels on Escape.
class RenameInput : public QLineEdit {
public:
    RenameInput(QPointer<StoryWorkspace> workspace, QWidget* parent)
        : QLineEdit(parent), workspace_(std::move(workspace)) {
        setObjectName("dock-rename-input");
        // textEdited fires for the user's typing but not for setText, so filling the input in
        // place_rename_input does not write back to the model or clear rename_fresh.
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (workspace_) workspace_->update_local([&](WorkspaceState& s) {
                s.left_dock.rename_text = text.toStdString();
                s.left_dock.rename_fresh = false;
            });
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            if (workspace_) workspace_->update([](WorkspaceState& s) { cancel_dock_node_rename(s.left_dock); });
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            commit();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        // The input also loses focus when it is hidden, which can follow an Enter or Escape that
        // has already ended the rename. Without the rename_active test that late focus loss would
        // commit the text once more.
        if (workspace_ && workspace_->state().left_dock.rename_active) commit();
    }

private:
    void commit() {
        if (!workspace_) return;
        const std::string text = this->text().toStdString();
        workspace_->update([&](WorkspaceState& s) { finish_dock_node_rename(s.left_dock, text); });
    }
    QPointer<StoryWorkspace> workspace_;
};

}  // namespace

DockRowList::DockRowList(StoryWorkspace* workspace, DockTab tree_tab, QWidget* parent)
    : QWidget(parent), workspace_(workspace), tree_tab_(tree_tab) {
    setObjectName(tree_tab == DockTab::Apps ? "left-apps-rows" : "left-pinned-rows");
    // Without tracking, move events would come only while a button is down and the hover shade
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    on_system_icons_ready(this, [this] { update(); });
}

void DockRowList::sync(const LeftDockModel& dock) {
    // The rows hold pointers into shown_'s trees, so replacing a tree leaves the old rows_ stale
    // until quick_launch_rows below rebuilds them. Nothing may read rows_ in between.
    shown_.active_tab = dock.active_tab;
    (tree_tab_ == DockTab::Apps ? shown_.apps_tree : shown_.places_tree) =
        tree_tab_ == DockTab::Apps ? dock.apps_tree : dock.places_tree;
    shown_.missing_paths = dock.missing_paths;
    shown_.renaming_id = dock.renaming_id;
    shown_.pressed_id = dock.pressed_id;
    shown_.dragging = dock.dragging;
    shown_.drop_target = dock.drop_target;
    // Refers to the copy in shown_ and not to the argument's tree, because the rows must stay
    // valid after sync returns.
    const SidebarNodes& tree = tree_tab_ == DockTab::Apps ? shown_.apps_tree : shown_.places_tree;
    rows_ = quick_launch_rows(shown_, tree);
    bounds_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
        // With 28 px rows, row 3 starts at 84 and ends at 112.
        bounds_.push_back({static_cast<float>(i * kDockRowHeight), static_cast<float>(kDockRowHeight)});
    }
    const DockDropTarget& target = dock.drop_target;
    // Tab 0 is Places, so this holds for the places list on tab 0 and for the apps list on other
    // tabs. It keeps one drop target from being marked in both lists.
    const bool this_tree = (dock.active_tab == 0) == (tree_tab_ == DockTab::Places);
    // The marker stands for a top-level insert after the last node. An empty tree gets none, as
    // there is no last row to draw it under.
    end_marker_ = this_tree && dock.dragging && target.kind == DockDropTarget::Kind::Insert &&
                  !target.parent && target.index >= tree.size() && !tree.empty();
    // The 2 px beyond the rows give the end marker room: 5 rows make 142 px.
    setFixedHeight(static_cast<int>(rows_.size()) * kDockRowHeight + 2);
    place_rename_input(dock);
    update();
}

void DockRowList::place_rename_input(const LeftDockModel& dock) {
    const DockRow* renamed = nullptr;
    for (const DockRow& row : rows_) {
        if (dock.renaming_id == row.place.id) renamed = &row;
    }
    if (!renamed) {
        if (rename_input_) rename_input_->hide();
        return;
    }
    // Created at the first rename and then kept, hidden between renames; the list is its parent
    // and deletes it.
    if (!rename_input_) rename_input_ = new RenameInput(workspace_, this);
    // Icons end at most 24 px in, counted from the indent in nested rows, so both offsets clear
    // them. The 3 px margins above and below leave an input 22 px high in a 28 px row.
    const int left = renamed->indent + (renamed->depth == 0 ? 30 : 26);
    const QRect target(left, static_cast<int>(renamed->place.row) * kDockRowHeight + 3,
                       width() - left - 6, kDockRowHeight - 6);
    // The text is set only when the input appears. A sync during typing would otherwise reset the
    // caret and select everything, so that the next key replaced the text. isVisible is also false
    // while a parent is hidden; the input is then refilled from rename_text, which holds what was
    // typed.
    if (!rename_input_->isVisible()) {
        rename_input_->setText(qs(dock.rename_text));
        rename_input_->selectAll();
    }
    rename_input_->setGeometry(target);
    rename_input_->show();
    rename_input_->setFocus();
}

const DockRow* DockRowList::row_at(int y) const {
    // Integer division rounds toward zero, so without this test y = -5 would give row 0. For y =
    // 60 the index is 2.
    if (y < 0) return nullptr;
    const size_t index = static_cast<size_t>(y / kDockRowHeight);
    return index < rows_.size() ? &rows_[index] : nullptr;
}

QRect DockRowList::rect_of(const QString& id) const {
    for (const DockRow& row : rows_) {
        if (qs(row.element_id) == id) {
            return {0, static_cast<int>(row.place.row) * kDockRowHeight, width(), kDockRowHeight};
        }
    }
    // An unknown id gives a null rectangle.
    return {};
}

QString DockRowList::id_at(QPoint point) const {
    const DockRow* row = row_at(point.y());
    return row ? qs(row->element_id) : QString();
}

std::vector<std::pair<QString, QRect>> DockRowList::painted_ids() const {
    std::vector<std::pair<QString, QRect>> out;
    for (const DockRow& row : rows_) out.emplace_back(qs(row.element_id), rect_of(qs(row.element_id)));
    return out;
}

void DockRowList::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPoint hover = mapFromGlobal(QCursor::pos());
    const QColor muted = palette_qcolor(PaletteToken::Muted);
    const QColor text = palette_qcolor(PaletteToken::Text);
    QFont label_font = font();
    // Integer arithmetic: 14 * 875 / 1000 is 12 px.
    label_font.setPixelSize(14 * 875 / 1000);
    for (const DockRow& row : rows_) {
        const SidebarNode& node = *row.node;
        const int top = static_cast<int>(row.place.row) * kDockRowHeight;
        const QRect frame(0, top, width(), kDockRowHeight);
        // underMouse is needed besides the position: the cursor can be within the row's
        // coordinates while another window covers it.
        const bool hovered = underMouse() && frame.contains(hover);
        p.setOpacity(row.dragged ? 0.5 : 1.0);
        if (row.depth == 0) {
            // A drop into the row outranks hover. Out of 255, the three alphas are about 24 %, 15
            // % and 8 %.
            const int alpha = row.into_highlight ? 61 : hovered ? 38 : 20;
            p.fillRect(frame, rgb(row.place_color, alpha));
            p.fillRect(QRect(0, top, 3, kDockRowHeight), rgb(row.place_color));
        } else {
            const QRect inset = frame.adjusted(row.indent + 4, 1, -4, -1);
            if (row.into_highlight || hovered) {
                p.setPen(Qt::NoPen);
                p.setBrush(palette_qcolor(row.into_highlight ? PaletteToken::Raised : PaletteToken::Hover));
                p.drawRoundedRect(inset, 6, 6);
            }
        }
        int x = row.depth == 0 ? 3 + 5 : row.indent + 4 + 4;
        const int mid = top + kDockRowHeight / 2;
        if (node.is_group()) {
            if (row.depth == 0) {
                p.drawPixmap(x, mid - 7, path_icon_pixmap("", true, nullptr, 14));
                x += 14;
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(rgb(row.place_color));
                p.drawRoundedRect(QRectF(x, mid - 5, 10, 10), 2.5, 2.5);
                x += 10;
            }
        } else {
            // The two fades multiply: a missing shortcut being dragged has its icon drawn at 0.5 *
            // 0.55 = 0.275. The label and badge that follow go back to the drag opacity alone.
            p.setOpacity((row.dragged ? 0.5 : 1.0) * (row.missing ? 0.55 : 1.0));
            p.drawPixmap(x, mid - 8, system_path_icon(node.path, node.is_dir, 16));
            p.setOpacity(row.dragged ? 0.5 : 1.0);
            x += 16;
        }
        x += 4;
        // right is the edge the label must stop at. The badge and the count each move it left by
        // their own width plus a 4 px gap, so they have to be drawn before the label is measured.
        int right = width() - 4;
        if (!node.is_group() && row.missing) {
            const QRect badge(right - 14, mid - 7, 14, 14);
            p.setPen(Qt::NoPen);
            p.setBrush(palette_qcolor(PaletteToken::DangerSoft));
            p.drawRoundedRect(badge, 2, 2);
            QFont small = font();
            small.setPixelSize(11);
            p.setFont(small);
            p.setPen(palette_qcolor(PaletteToken::Danger));
            p.drawText(badge, Qt::AlignCenter, "!");
            right -= 18;
        }
        if (node.is_group() && row.shortcut_count > 0) {
            QFont small = font();
            small.setPixelSize(11);
            p.setFont(small);
            p.setPen(muted);
            const QString count = QString::number(row.shortcut_count);
            const int w = QFontMetrics(small).horizontalAdvance(count);
            p.drawText(QRect(right - w, top, w, kDockRowHeight), Qt::AlignVCenter, count);
            right -= w + 4;
        }
        // The label is left out while the input lies over it, or its ends could show around the
        // input.
        if (shown_.renaming_id != node.id) {
            p.setFont(label_font);
            p.setPen(row.missing ? muted : row.label_color ? rgb(*row.label_color) : text);
            // In a very narrow list right can fall below x; the width is then held at 0 instead of
            // going negative.
            const QRect label(x, top, std::max(0, right - x), kDockRowHeight);
            div_truncate(p, label, Qt::AlignVCenter | Qt::AlignLeft, qs(node.name));
        }
        // Drop lines are drawn at full strength even on a dragged row, which was painted at half
        // opacity.
        p.setOpacity(1.0);
        const QColor accent = palette_qcolor(PaletteToken::Accent);
        if (row.top_line) p.fillRect(QRect(0, top, width(), 2), accent);
        if (row.bottom_line) p.fillRect(QRect(0, top + kDockRowHeight - 2, width(), 2), accent);
    }
    if (end_marker_) {
        p.fillRect(QRect(0, static_cast<int>(rows_.size()) * kDockRowHeight, width(), 2),
                   palette_qcolor(PaletteToken::Accent));
    }
}

void DockRowList::press(QMouseEvent* event, int clicks) {
    const DockRow* row = row_at(event->position().toPoint().y());
    if (!row || !workspace_) return;
    if (event->button() == Qt::RightButton) {
        open_menu(*row, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    const SidebarNode& node = *row->node;
    DockPressAction action =
        node.is_group() ? DockPressAction{DockPressAction::Kind::ToggleGroup, node.id, {}, false}
                        : DockPressAction{DockPressAction::Kind::Launch, {}, node.path, node.is_dir};
    // The position, the id and the action are copied out first: if the update leads to a sync,
    // rows_ is rebuilt and row and node no longer point at anything valid.
    const QPointF at = event->globalPosition();
    const std::string id = node.id;
    const DockTab tab = tree_tab_;
    workspace_->update([&](WorkspaceState& s) {
        // A pinned row presses on the places tree even while another tab's tree is active.
        if (tab == DockTab::Places) s.left_dock.active_tab = 0;
        press_dock_row(s.left_dock, id, {static_cast<float>(at.x()), static_cast<float>(at.y())}, action,
                       clicks);
    });
}

void DockRowList::mousePressEvent(QMouseEvent* event) { press(event, 1); }
// Qt sends a double click in place of the second press, so it is passed on as a press with a count
// of 2.
void DockRowList::mouseDoubleClickEvent(QMouseEvent* event) { press(event, 2); }

void DockRowList::mouseMoveEvent(QMouseEvent* event) {
    // Hover is worked out while painting, so each move asks for a repaint, pressed row or not.
    update();
    if (!workspace_ || !workspace_->state().left_dock.pressed_id) return;
    const QPointF at = event->globalPosition();
    const QPoint local = event->position().toPoint();
    const DockRow* row = row_at(local.y());
    const std::optional<DockRowPlace> place = row ? std::optional(row->place) : std::nullopt;
    const float fraction = row ? row_drop_fraction(bounds_, row->place.row, static_cast<float>(local.y())) : 0;
    // While a button is held Qt keeps sending moves to this widget, even from outside it. Below
    // the last row they aim at the end of the list; above the first row they leave the target as
    // it was.
    const bool below = !row && local.y() >= 0;
    const uint64_t revision = workspace_->state().left_dock.revision;
    workspace_->update_local([&](WorkspaceState& s) {
        LeftDockModel& dock = s.left_dock;
        // dragging is read after this call, so a drag that begins with this very move can already
        // get a target.
        dock_pointer_moved(dock, {static_cast<float>(at.x()), static_cast<float>(at.y())});
        if (!dock.dragging) return;
        if (place) {
            // When row_drop_target has no answer for this spot, the earlier target stays.
            if (auto target = row_drop_target(dock, *place, fraction)) set_dock_drop_target(dock, *target);
        } else if (below) {
            set_dock_drop_target(dock, end_of_list_target(dock));
        }
    });
    // The ghost moves with the pointer on its own; the window redraws only for a new drag or target.
    if (workspace_->state().left_dock.revision != revision) workspace_->update([](WorkspaceState&) {});
}

void DockRowList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !workspace_) return;
    workspace_->update(release_left_dock_pointer);
}

bool DockRowList::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const DockRow* row = row_at(help->pos().y());
        // A tooltip would be in the way during a drag or behind the open settings. Groups have
        // none either.
        const bool allowed = !shown_.dragging && workspace_ && !workspace_->state().settings_open;
        if (row && allowed && !row->node->is_group()) {
            QToolTip::showText(help->globalPos(),
                               qs(shortcut_tooltip(row->node->path, row->node->is_dir, row->missing)), this);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    // No move event follows once the pointer is outside, so the last hovered row would keep its
    // shade without this repaint.
    if (event->type() == QEvent::Leave) update();
    return QWidget::event(event);
}

void DockRowList::open_menu(const DockRow& row, QPoint global) {
    if (!workspace_) return;
    exec_dock_row_menu(workspace_, tree_tab_ == DockTab::Apps ? shown_.apps_tree : shown_.places_tree,
                       row, global, this);
}

}  // namespace tovimar
