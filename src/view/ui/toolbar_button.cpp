/*
 * Paints the toolbar's buttons by hand and works out their sizes. A button has one of three
 * shapes: icon alone, icon with optional text and chevron, or the bare chevron of a split.
 * width_with_text holds the sums for the first two, and paintEvent places its parts with the same
 * numbers, so a change to one needs the same change in the other. The size is fixed, so each
 * setter that alters the shape or text sets it again from sizeHint. ToolbarSplit takes over two
 * finished buttons and paints the ground they share.
 */
#include "view/ui/toolbar_button.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "kit/kit_colors.h"
#include "kit/kit_theme.h"

namespace tovimar {
namespace {

// Also the width of a button without text, which makes it square.
constexpr int kHeight = 32;
constexpr int kIconPx = 16;

// Shared by measuring and painting, so the text fits the width reserved for it. A theme size of 16
// gives 12 px.
QFont menu_text_font() {
    QFont font;
    font.setPixelSize(qRound(kit_theme().font_size * 0.75f));
    return font;
}

void fill_round(QPainter& painter, const QRectF& rect, qreal radius, const QColor& colour) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, colour);
}

// A chevron pointing down: the right-pointing one turned a quarter turn.
void draw_down_chevron(QPainter& painter, QPointF centre, int px, const QColor& colour,
                       qreal ratio) {
    painter.save();
    // Moving the origin to the centre first makes the chevron turn on the spot; 90 degrees is
    // clockwise here, so right becomes down.
    painter.translate(centre);
    painter.rotate(90);
    painter.drawPixmap(QPointF(-px / 2.0, -px / 2.0),
                       stroke_icon(StrokeIcon::chevron_right, px, colour, ratio));
    painter.restore();
}

}  // namespace

StrokeIcon toolbar_button_icon(std::string_view id, bool hidden_shown) {
    using I = StrokeIcon;
    static const std::pair<std::string_view, StrokeIcon> kIcons[] = {
        {"back", I::arrow_left},          {"forward", I::arrow_right},
        {"up", I::arrow_up},              {"refresh", I::refresh},
        {"cut", I::scissors},             {"copy", I::two_sheets},
        {"paste", I::clipboard},          {"rename", I::pencil},
        {"delete", I::trash},             {"undo", I::undo},
        {"redo", I::redo},                {"tb-create-new-folder", I::new_folder},
        {"tb-create-more", I::chevron_down}, {"tb-organize", I::chain_link},
        {"view-details", I::bullet_list}, {"view-grid", I::four_squares},
        {"view-tree", I::folder_tree},    {"sort-menu", I::sort_lines},
        {"layout", I::four_squares},      {"remote", I::remote},
        {"scan", I::disk_usage},          {"quick-look", I::eye},
        {"shell", I::terminal},           {"tb-more", I::dots},
    };
    // Handled ahead of the table because its icon depends on the state and not on the id alone.
    if (id == "toggle-hidden") return hidden_shown ? I::eye : I::eye_off;
    for (const auto& [name, icon] : kIcons) {
        if (name == id) return icon;
    }
    // An unknown id gets the same dots as "tb-more".
    return I::dots;
}

ToolbarButton::ToolbarButton(const QString& id, StrokeIcon icon, QWidget* parent)
    : QAbstractButton(parent), icon_(icon) {
    setObjectName(id);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

void ToolbarButton::set_icon(StrokeIcon icon) {
    if (icon_ == icon) return;
    icon_ = icon;
    update();
}

// Also reached through turn_texts, so a translated text gets its new width at once.
void ToolbarButton::set_menu_text(const QString& text) {
    text_ = text;
    setFixedSize(sizeHint());
    update();
}

void ToolbarButton::set_text_shown(bool shown) {
    // The toolbar calls this on each refresh and resize of a narrow row; the early return spares
    // an unchanged button the work.
    if (text_shown_ == shown) return;
    text_shown_ = shown;
    setFixedSize(sizeHint());
    update();
}

void ToolbarButton::make_split_chevron() {
    chevron_only_ = true;
    setFixedSize(sizeHint());
}

QSize ToolbarButton::sizeHint() const {
    // The split's chevron comes first: its size is fixed, whatever text is set.
    if (chevron_only_) return {14, 22};
    return {width_with_text(text_shown_), kHeight};
}

// Answers for either form without changing the button, so the toolbar can compare both before
// choosing. With a text 50 px wide the long form is 8 + 16 + 6 + 50 + 4 + 11 + 8 = 103 px, the
// short one 8 + 16 + 4 + 11 + 8 = 47.
int ToolbarButton::width_with_text(bool shown) const {
    if (text_.isEmpty()) return kHeight;
    if (!shown) return 8 + kIconPx + 4 + 11 + 8;
    const int text_width = QFontMetrics(menu_text_font()).horizontalAdvance(text_);
    return 8 + kIconPx + 6 + text_width + 4 + 11 + 8;
}

void ToolbarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal ratio = devicePixelRatioF();
    const bool hovered = underMouse() || isDown();
    if (chevron_only_) {
        if (hovered) fill_round(painter, rect(), 4, palette_qcolor(PaletteToken::Hover));
        draw_down_chevron(painter, QRectF(rect()).center(), 10,
                          palette_qcolor(PaletteToken::Muted), ratio);
        return;
    }
    // The main button of a split skips this, and the ground of the split shows through.
    if (paints_hover_ && hovered) {
        fill_round(painter, rect(), 6,
                   palette_qcolor(isDown() ? PaletteToken::Press : PaletteToken::Hover));
    }
    const QColor ink = palette_qcolor(PaletteToken::Text);
    const qreal top = (height() - kIconPx) / 2.0;
    if (text_.isEmpty()) {
        painter.drawPixmap(QPointF((width() - kIconPx) / 2.0, top),
                           stroke_icon(icon_, kIconPx, ink, ratio));
        return;
    }
    painter.drawPixmap(QPointF(8, top), stroke_icon(icon_, kIconPx, ink, ratio));
    if (!text_shown_) {
        // 5.5 is half the 11 px chevron: its centre at 8 + 16 + 4 + 5.5 = 33.5 makes it span 28 to
        // 39, which leaves the 8 px on the right of a 47 px button.
        draw_down_chevron(painter, QPointF(8 + kIconPx + 4 + 5.5, height() / 2.0), 11,
                          palette_qcolor(PaletteToken::Muted), ratio);
        return;
    }
    painter.setFont(menu_text_font());
    painter.setPen(ink);
    const int text_left = 8 + kIconPx + 6;
    const int text_width = QFontMetrics(menu_text_font()).horizontalAdvance(text_);
    painter.drawText(QRect(text_left, 0, text_width + 1, height()), Qt::AlignVCenter, text_);
    // For the 50 px text the centre is 30 + 50 + 4 + 5.5 = 89.5, so the chevron ends at 95 of 103
    // px.
    draw_down_chevron(painter, QPointF(text_left + text_width + 4 + 5.5, height() / 2.0), 11,
                      palette_qcolor(PaletteToken::Muted), ratio);
}

bool ToolbarButton::event(QEvent* event) {
    // A tooltip would lie over the entries of the menu the button just opened.
    if (event->type() == QEvent::ToolTip && QApplication::activePopupWidget()) return true;
    return QAbstractButton::event(event);
}

// The ground depends on underMouse(), so entering and leaving both need a repaint.
void ToolbarButton::enterEvent(QEnterEvent*) { update(); }
void ToolbarButton::leaveEvent(QEvent*) { update(); }

ToolbarSplit::ToolbarSplit(ToolbarButton* main, ToolbarButton* chevron, QWidget* parent)
    : QWidget(parent) {
    setObjectName("tb-create-split");
    setAttribute(Qt::WA_Hover);
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 2, 0);
    row->setSpacing(0);
    // Both buttons come from the toolbar's group; from here on the split owns them, and they are
    // deleted with it.
    main->setParent(this);
    chevron->setParent(this);
    // Only the main button gives up its ground; the chevron still paints a small one of its own
    // over the shared one.
    main->set_paints_hover(false);
    row->addWidget(main, 0, Qt::AlignVCenter);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

void ToolbarSplit::paintEvent(QPaintEvent*) {
    // This stays true while the pointer is over either child, so the ground covers the pair. The
    // children paint after it and lie on top.
    if (!underMouse()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fill_round(painter, rect(), 6, palette_qcolor(PaletteToken::Hover));
}

bool ToolbarSplit::event(QEvent* event) {
    // The hover events only trigger the repaint and still go on to the base class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
    return QWidget::event(event);
}

}  // namespace tovimar
