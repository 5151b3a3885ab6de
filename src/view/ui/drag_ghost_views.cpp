/*
 * Draws the two ghosts that follow the pointer in a drag: file chips with a badge and caption, and
 * a single chip for an item of the left dock. On each refresh sync derives the ghost from
 * WorkspaceState, measures it again only if its content or the text size changed, and then moves
 * it. Between refreshes move_drag_ghosts moves a visible ghost without touching its content.
 * Measuring and painting are separate steps, so the file ghost's code also serves the pixmap of
 * rendered_file_drag_ghost. Both widgets are kMargin larger than their boxes on each side, and
 * place takes that margin off again.
 */
#include "view/ui/drag_ghost_views.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "data/font_families.h"
#include "kit/box_shadow.h"
#include "kit/element_builders.h"
#include "kit/geometry_dump.h"
#include "kit/kit_colors.h"
#include "kit/overlay_host.h"
#include "kit/qt_text.h"
#include "kit/stroke_icon.h"
#include "kit/stroke_icon_text.h"
#include "kit/truncate.h"
#include "left_dock/dock_pointer.h"
#include "ops/icon_style.h"
#include "kit/applied_palette.h"
#include "view/model/drag_ghost.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

namespace {

constexpr int kMargin = 18;  // room for the medium shadow around the boxes
constexpr int kChipHeight = 32;
constexpr int kChipPad = 10;
constexpr int kIconPx = 16;
constexpr int kNameMax = 120;
constexpr int kListMax = 280;
constexpr int kCaptionHeight = 28;
constexpr int kCaptionMax = 260;
constexpr int kBadge = 16;

struct Chip {
    QRect box;
    QPixmap icon;
    QString name;
};

// The widget's own font: a painter on a widget completes its font from the widget's.
QFont ghost_font(const QFont& base, float rem) {
    QFont font = base;
    // A rem of 16 gives 12 px, and 15 gives 11.25, rounded to 11. The floor of 1 is there because
    // Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, int(std::lround(0.75 * rem))));
    return font;
}

// Measures a chip and leaves its box at the origin for the caller to move. At a rem of 16 the gap
// is 8, so a name 50 px wide makes a box of 20 + 16 + 8 + 50 = 94 px. Names are capped at 120 px,
// which makes 164 the widest chip.
Chip make_chip(QPixmap icon, const QString& name, const QFont& font, float rem) {
    const int gap = int(std::lround(0.5 * rem));
    const int text = std::min(int(std::ceil(QFontMetricsF(font).horizontalAdvance(name))), kNameMax);
    return {QRect(0, 0, 2 * kChipPad + kIconPx + gap + text, kChipHeight), std::move(icon), name};
}

void paint_chip(QPainter& p, const Chip& chip, const QFont& font, float rem) {
    paint_box_shadow(p, QRectF(chip.box), 8, shadow_medium(current_palette()));
    QPainterPath outline;
    // The half pixel inset puts the one pixel border on pixel centres, where antialiasing does not
    // smear it over two rows.
    outline.addRoundedRect(QRectF(chip.box).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(outline, palette_qcolor(PaletteToken::Raised));
    p.setPen(palette_qcolor(PaletteToken::Border));
    p.drawPath(outline);
    const int x = chip.box.left() + kChipPad;
    p.drawPixmap(x, chip.box.top() + (kChipHeight - kIconPx) / 2, chip.icon);
    // Must use the same gap as make_chip, or the room left for the name no longer fits its
    // measured width.
    const int text_x = x + kIconPx + int(std::lround(0.5 * rem));
    p.setFont(font);
    p.setPen(palette_qcolor(PaletteToken::Text));
    // QRect::right() is the last column inside the box, hence the + 1. For the 94 px chip at x = 0
    // that is 93 - 10 - 34 + 1 = 50, just the width measured for the name.
    const QRect text(text_x, chip.box.top(), chip.box.right() - kChipPad - text_x + 1, kChipHeight);
    div_truncate(p, text, Qt::AlignVCenter | Qt::AlignLeft, chip.name);
}

// Four arrow heads on a cross, in `color`, filling a `px` square at `at`.
void paint_move_arrow(QPainter& p, QPointF at, qreal px, const QColor& color) {
    const qreal c = px / 2;
    const qreal head = px * 0.22;
    // At 12 px the pen is 1.2 wide and the arms reach 5 px from the middle, so the round caps stay
    // inside the square.
    QPen pen(color, std::max<qreal>(1.2, px / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF mid = at + QPointF(c, c);
    p.drawLine(mid - QPointF(c - 1, 0), mid + QPointF(c - 1, 0));
    p.drawLine(mid - QPointF(0, c - 1), mid + QPointF(0, c - 1));
    for (const QPointF dir : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)}) {
        const QPointF tip = mid + dir * (c - 1);
        // Swapping the coordinates gives a perpendicular only for directions along an axis, as
        // these four are: (1, 0) yields (0, 1). Each tip then gets two strokes running back at 45
        // degrees, one to either side.
        const QPointF side(dir.y(), dir.x());
        p.drawLine(tip, tip - dir * head + side * head);
        p.drawLine(tip, tip - dir * head - side * head);
    }
}

// The file ghost's boxes, relative to its top-left corner (the pointer + 16).
struct FileGhostLayout {
    std::optional<QRect> badge;
    std::vector<Chip> chips;
    std::optional<QRect> caption;
    QString caption_text;
    QSize size;
};

// Places badge, chips and caption from left to right, with (0, 0) as the corner of the boxes and
// kMargin left out. Painters have to translate by kMargin first. icons may be null and is handed
// on as it is.
FileGhostLayout lay_out(const DragGhost& ghost, const ShellIconMemoryCache* icons,
                        const QFont& font, float rem) {
    FileGhostLayout layout;
    const int gap = int(std::lround(0.5 * rem));
    int x = 0;
    if (ghost.drop_possible) {
        layout.badge = QRect(0, 6, kBadge, kBadge);
        x = kBadge;
    }
    // At a rem of 16 the chips start at x = 24 beside a badge and at x = 8 without one.
    x += gap;
    std::vector<float> widths;
    for (const GhostItem& item : ghost.items) {
        layout.chips.push_back(make_chip(path_icon_pixmap(item.path, item.is_dir, icons, kIconPx),
                                         qs(item.name), font, rem));
        widths.push_back(float(layout.chips.back().box.width()));
    }
    const float chip_gap = 0.25f * rem;
    // The result is matched to the chips by index, so widths must have one entry per chip in the
    // same order.
    const std::vector<ChipSpot> spots = wrap_ghost_chips(widths, kChipHeight, kListMax, chip_gap);
    int list_right = x;
    // Starts at the badge's lower edge, 6 + 16 = 22, so the size covers the badge even when there
    // are no chips.
    int bottom = kBadge + 6;
    for (size_t i = 0; i < spots.size(); ++i) {
        Chip& chip = layout.chips[i];
        chip.box.moveTo(x + int(std::lround(spots[i].x)), int(std::lround(spots[i].y)));
        list_right = std::max(list_right, chip.box.right() + 1);
        bottom = std::max(bottom, chip.box.bottom() + 1);
    }
    int right = list_right;
    if (ghost.caption) {
        layout.caption_text = qs(*ghost.caption);
        const int text = int(std::ceil(QFontMetricsF(font).horizontalAdvance(layout.caption_text)));
        // Text, a gap on both sides and 2 px to spare: 100 px of text at a rem of 16 gives 118, of
        // which painting leaves 102 for the text. A text of 300 px is held to 260 and gets
        // truncated when painted.
        const int width = std::min(text + 2 * gap + 2, kCaptionMax);
        // Stands right of the widest chip row, so list_right must be final before this point.
        layout.caption = QRect(list_right + gap, 0, width, kCaptionHeight);
        right = layout.caption->right() + 1;
        bottom = std::max(bottom, kCaptionHeight);
    }
    layout.size = QSize(right, bottom);
    return layout;
}

void paint_file_ghost(QPainter& p, const FileGhostLayout& layout, bool copy, const QFont& font,
                      float rem) {
    p.setRenderHint(QPainter::Antialiasing);
    if (layout.badge) {
        QPainterPath box;
        box.addRoundedRect(QRectF(*layout.badge).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.fillPath(box, palette_qcolor(PaletteToken::Accent));
        p.setPen(palette_qcolor(PaletteToken::Accent));
        p.drawPath(box);
        const QColor fg = palette_qcolor(PaletteToken::AccentFg);
        if (copy) {
            p.setPen(fg);
            p.setFont(font);
            p.drawText(*layout.badge, Qt::AlignCenter, QStringLiteral("+"));
        } else {
            // A 12 px arrow inset by 2 px sits in the middle of the 16 px badge.
            paint_move_arrow(p, QPointF(layout.badge->topLeft()) + QPointF(2, 2), 12, fg);
        }
    }
    for (const Chip& chip : layout.chips) paint_chip(p, chip, font, rem);
    if (layout.caption) {
        const QRect box = *layout.caption;
        QPainterPath outline;
        outline.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.fillPath(outline, palette_qcolor(PaletteToken::TooltipBg));
        p.setPen(current_palette().dark ? QColor(0x55, 0x55, 0x55) : QColor(0xD0, 0xD0, 0xD0));
        p.drawPath(outline);
        const int pad = int(std::lround(0.5 * rem));
        const QRect text = box.adjusted(pad, 0, -pad, 0);
        p.setFont(font);
        p.setPen(palette_qcolor(PaletteToken::TooltipFg));
        div_truncate(p, text, Qt::AlignVCenter | Qt::AlignLeft, layout.caption_text);
    }
}

// Collects what file_drag_ghost needs to judge the drop. The lambdas hold the shell as a raw
// pointer, which is enough because panes does not outlive this call. Without a shell folder_of
// stays an empty function and both slot folders stay unset.
std::optional<DragGhost> current_file_ghost(const WorkspaceState& state) {
    if (!state.pane_selection) return std::nullopt;
    const CenterShell* shell = state.center_shell.get();
    const auto folder_of = [shell](const PanePtr& pane) -> std::optional<std::string> {
        if (!pane) return std::nullopt;
        return pane->location.current_location;
    };
    GhostPanes panes;
    if (shell) {
        panes.folder_of = [shell, folder_of](std::string_view id) {
            return folder_of(shell->pane_entity_by_id(id));
        };
        panes.left_slot_folder = folder_of(shell->left_slot);
        panes.right_slot_folder = folder_of(shell->right_slot);
    }
    return file_drag_ghost(*state.pane_selection, panes);
}

// Follows the drag back to the pane it started in. The result is null when the shell, the
// selection, the source id or the pane itself is absent; otherwise it is a borrowed pointer that
// the caller must not delete.
const ShellIconMemoryCache* source_icons(const WorkspaceState& state) {
    if (!state.center_shell || !state.pane_selection || !state.pane_selection->drag_source_pane) {
        return nullptr;
    }
    const PanePtr pane = state.center_shell->pane_entity_by_id(*state.pane_selection->drag_source_pane);
    return pane ? pane->jobs.icons.memory : nullptr;
}

// A ghost widget over the root view, its top-left corner `offset` px right of and below the
// pointer.
class GhostWidget : public QWidget {
public:
    GhostWidget(const char* id, int offset, QWidget* parent) : QWidget(parent), offset_(offset) {
        setObjectName(id);
        // The ghost lies close to the pointer and above the panes; without this attribute it could
        // take the mouse events meant for the pane below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    // Moves a shown ghost to the pointer at once; its content stays as it is.
    void follow(QPointF window_pos) {
        // A hidden ghost stays hidden when the pointer moves, since only sync knows whether a drag
        // is on.
        if (!isHidden()) place(window_pos);
    }

protected:
    // Takes a position in window coordinates. With the offset 16 and the pointer at x = 100 the
    // widget goes to 98, and its boxes, painted 18 px further in, appear at 116.
    void place(QPointF window_pos) {
        QWidget* parent = parentWidget();
        const QPoint corner(int(std::lround(window_pos.x())) + offset_ - kMargin,
                            int(std::lround(window_pos.y())) + offset_ - kMargin);
        move(parent->mapFrom(parent->window(), corner));
        // Raising only on the step from hidden to shown spares a restacking with every pointer
        // move.
        if (isHidden()) {
            show();
            raise();
        }
    }

private:
    int offset_;
};

class FileDragGhost : public GhostWidget, public PaintedIds {
public:
    FileDragGhost(StoryWorkspace* workspace, QWidget* parent)
        : GhostWidget("drag-ghost", 16, parent), workspace_(workspace) {}

    void sync() {
        const WorkspaceState& state = workspace_->state();
        std::optional<DragGhost> ghost = current_file_ghost(state);
        if (!ghost) {
            // Clearing shown_ makes the next drag count as changed, even one with the same items,
            // so its icons and layout are taken anew.
            shown_.reset();
            hide();
            return;
        }
        const float rem = ui_text_size(state.current_settings);
        const DragPoint at = ghost->pointer;
        // Blanked before the comparison and after the copy above. Otherwise each pointer move
        // would look like new content and cause a full layout.
        ghost->pointer = {};
        if (ghost != shown_ || rem != rem_) {
            shown_ = std::move(ghost);
            rem_ = rem;
            // Has to come before lay_out, which draws the chips' icons from this cache.
            icons_ = source_icons(state);
            layout_ = lay_out(*shown_, icons_, ghost_font(font(), rem), rem);
            resize(layout_.size + QSize(2 * kMargin, 2 * kMargin));
            update();
        }
        place(QPointF(at.x, at.y));
    }

    // The items alone: outside the window no pane is the target.
    QPixmap render_items() {
        if (!shown_) return {};
        // Works on a copy and lays it out again instead of reusing layout_, because without the
        // badge the chips move left, from x = 24 to 8 at a rem of 16. The ghost on screen keeps
        // its badge and caption.
        DragGhost items = *shown_;
        items.drop_possible = false;
        items.caption.reset();
        const QFont font = ghost_font(this->font(), rem_);
        const FileGhostLayout layout = lay_out(items, icons_, font, rem_);
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels while painting stays in logical ones: at a ratio of 2 a 200 px
        // wide ghost gets 400 pixels. The fill below is needed because a new QPixmap starts with
        // undefined content.
        QPixmap pixmap((layout.size + QSize(2 * kMargin, 2 * kMargin)) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.translate(kMargin, kMargin);
        // The copy flag affects only the badge, which was removed above, so its value does not
        // matter here.
        paint_file_ghost(p, layout, false, font, rem_);
        return pixmap;
    }

    // The badge by what a release would do, for end-to-end scripts.
    std::vector<std::pair<QString, QRect>> painted_ids() const override {
        std::vector<std::pair<QString, QRect>> ids;
        if (!shown_ || !layout_.badge) return ids;
        const QString verb = shown_->copy ? QStringLiteral("copy") : QStringLiteral("move");
        // layout_ leaves out the margin, so the badge is moved into widget coordinates: its corner
        // (0, 6) becomes (18, 24).
        ids.emplace_back("drag-ghost-" + verb, layout_.badge->translated(kMargin, kMargin));
        return ids;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!shown_) return;
        QPainter p(this);
        p.translate(kMargin, kMargin);
        paint_file_ghost(p, layout_, shown_->copy, ghost_font(font(), rem_), rem_);
    }

private:

    QPointer<StoryWorkspace> workspace_;
    std::optional<DragGhost> shown_;  // without the pointer
    FileGhostLayout layout_;
    const ShellIconMemoryCache* icons_ = nullptr;  // the source pane's
    float rem_ = 16.0f;
};

class LeftDockDragGhost : public GhostWidget {
public:
    LeftDockDragGhost(StoryWorkspace* workspace, QWidget* parent)
        : GhostWidget("left-dock-drag-ghost", 4, parent), workspace_(workspace) {}

    void sync() {
        const WorkspaceState& state = workspace_->state();
        const std::optional<DockDragGhost> ghost = left_dock_drag_ghost(state.left_dock);
        if (!ghost) {
            shown_.reset();
            hide();
            return;
        }
        const float rem = ui_text_size(state.current_settings);
        // The tie leaves out the pointer, so a move alone changes the position and does not
        // measure the chip again. It holds references into ghost, which must therefore live until
        // the comparison is done.
        const auto content = std::tie(ghost->label, ghost->path, ghost->is_dir, ghost->is_group);
        // The test for an empty shown_ has to stay first, since the second operand reads through
        // it.
        if (!shown_ || content != std::tie(shown_->label, shown_->path, shown_->is_dir,
                                           shown_->is_group) || rem != rem_) {
            shown_ = ghost;
            rem_ = rem;
            chip_ = make_chip(icon_of(*ghost), qs(ghost->label), ghost_font(font(), rem_), rem_);
            // The margin goes into the box itself here, so paintEvent draws without a translate,
            // unlike the file ghost's.
            chip_.box.moveTo(kMargin, kMargin);
            resize(chip_.box.size() + QSize(2 * kMargin, 2 * kMargin));
            update();
        }
        // The dock keeps the pointer in screen coordinates.
        place(window()->mapFromGlobal(QPointF(ghost->pointer.x, ghost->pointer.y)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paint_chip(p, chip_, ghost_font(font(), rem_), rem_);
    }

private:
    // A group is tested first, so it gets the folder drawing whether or not it has a path. An item
    // with a path gets that path's icon, looked up without a pane's cache, and one with neither
    // gets the plain document icon.
    QPixmap icon_of(const DockDragGhost& ghost) const {
        if (ghost.is_group) {
            // The drawing of the chosen folder style, even for a group without a path.
            return render_icon_text(folder_icon_svg_text(), kIconPx,
                                    palette_qcolor(PaletteToken::Muted), devicePixelRatioF());
        }
        if (!ghost.path.empty()) return path_icon_pixmap(ghost.path, ghost.is_dir, nullptr, kIconPx);
        return stroke_icon(StrokeIcon::document, kIconPx, palette_qcolor(PaletteToken::Muted),
                           devicePixelRatioF());
    }

    QPointer<StoryWorkspace> workspace_;
    std::optional<DockDragGhost> shown_;
    Chip chip_;
    float rem_ = 16.0f;
};

}  // namespace

void install_drag_ghosts(StoryWorkspace& workspace) {
    auto* file = new FileDragGhost(&workspace, workspace.view());
    auto* dock = new LeftDockDragGhost(&workspace, workspace.view());
    workspace.overlays()->add(OverlayKind::file_drag_ghost, file);
    workspace.overlays()->add(OverlayKind::dock_drag_ghost, dock);
    // file is the context object, so the connection ends when it is destroyed; both ghosts are
    // children of the same view.
    QObject::connect(&workspace, &StoryWorkspace::refreshed, file, [file, dock] {
        file->sync();
        dock->sync();
    });
}

// Takes window coordinates, not the screen coordinates in which the dock's state holds its
// pointer. The cast relies on install_drag_ghosts being the one that registers widgets under these
// two kinds.
void move_drag_ghosts(const StoryWorkspace& workspace, QPointF window_pos) {
    for (const OverlayKind kind : {OverlayKind::file_drag_ghost, OverlayKind::dock_drag_ghost}) {
        if (auto* ghost = static_cast<GhostWidget*>(workspace.overlays()->layer(kind))) {
            ghost->follow(window_pos);
        }
    }
}

// Returns a null pixmap both when no ghost was installed and when no file drag is showing, so
// callers have to test for it.
QPixmap rendered_file_drag_ghost(const StoryWorkspace& workspace) {
    auto* ghost = static_cast<FileDragGhost*>(workspace.overlays()->layer(OverlayKind::file_drag_ghost));
    return ghost ? ghost->render_items() : QPixmap();
}

}  // namespace tovimar
