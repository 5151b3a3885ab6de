/*
 * Builds and paints the rows of the settings navigation and keeps them in step with the workspace.
 * `settings_nav_rows` creates a row for each entry of `kSettingsPages`; after that
 * `sync_settings_nav_rows` hands the rows their visibility, selection and colours, and painting
 * takes the row's fill from what was stored. A press goes the other way: the row reports its page
 * through `on_choose` and does not mark itself, so the highlight moves only with a later sync.
 */
#include "settings/ui/settings_nav.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "data/translation.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/qt_text.h"
#include "kit/settings_blocks.h"
#include "kit/stroke_icon.h"
#include "kit/truncate.h"
#include "settings/settings_pages.h"

namespace tovimar {
namespace {

constexpr int row_height = 32;
constexpr int row_padding = 10;
constexpr int row_gap = 10;
constexpr int icon_px = 14;

// A page without a case of its own, such as 5, gets the info icon.
StrokeIcon page_icon(uint8_t page) {
    switch (page) {
        case 0: return StrokeIcon::terminal;
        case 1: return StrokeIcon::vertical_sliders;
        case 2: return StrokeIcon::three_lines;
        case 3: return StrokeIcon::keyboard;
        case 4: return StrokeIcon::sliders;
        default: return StrokeIcon::info;
    }
}

}  // namespace

SettingsNavRow::SettingsNavRow(std::string_view label, uint8_t page, QWidget* parent)
    : QWidget(parent), page_(page), label_(qs(tovimar::tr(label))) {
    setObjectName(QStringLiteral("settings-nav-%1").arg(page));
    setFixedHeight(row_height);
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    setFont(font_at_px(font(), 13));
}

void SettingsNavRow::set_selected(bool selected, QColor selected_background,
                                  QColor hover_background) {
    // Runs for the rows on every sync, so equal values return before the font change and the
    // repaint.
    if (selected == selected_ && selected_background == selected_background_ &&
        hover_background == hover_background_) {
        return;
    }
    selected_ = selected;
    selected_background_ = selected_background;
    hover_background_ = hover_background;
    QFont weighted = font();
    weighted.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    setFont(weighted);
    update();
}

void SettingsNavRow::turn_texts(const TextTurn& turn) {
    label_ = turn(label_);
    // The size hint measures the label, so the layout has to hear of a text with another width.
    updateGeometry();
    update();
}

QSize SettingsNavRow::sizeHint() const {
    return {2 * row_padding + icon_px + row_gap + fontMetrics().horizontalAdvance(label_),
            row_height};
}

void SettingsNavRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Selection wins over hover. A transparent fill has alpha 0, so no box is drawn and the
    // background behind the row shows.
    const QColor fill = selected_ ? selected_background_
                        : underMouse() ? hover_background_
                                       : QColor(Qt::transparent);
    if (fill.alpha() > 0) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(box, fill);
    }
    const QColor muted = to_qcolor(kit_color("muted.foreground"));
    const int icon_y = (height() - icon_px) / 2;
    painter.drawPixmap(row_padding, icon_y,
                       stroke_icon(page_icon(page_), icon_px, muted, devicePixelRatioF()));
    // The text begins at 10 + 14 + 10 = 34 px; in a row 180 px wide that leaves it 180 - 34 - 10 =
    // 136 px.
    const int text_x = row_padding + icon_px + row_gap;
    painter.setPen(palette_qcolor(PaletteToken::Text));
    div_truncate(painter, QRect(text_x, 0, width() - text_x - row_padding, height()),
                 Qt::AlignVCenter | Qt::AlignLeft, label_);
}

void SettingsNavRow::mousePressEvent(QMouseEvent* event) {
    // Accepted for any button, so the press does not travel on to the parent widget.
    event->accept();
    if (event->button() == Qt::LeftButton && on_choose) on_choose(page_);
}

void SettingsNavRow::enterEvent(QEnterEvent*) { update(); }
void SettingsNavRow::leaveEvent(QEvent*) { update(); }

std::vector<SettingsNavRow*> settings_nav_rows(QWidget* parent) {
    std::vector<SettingsNavRow*> rows;
    for (const SettingsPageEntry& page : kSettingsPages)
        rows.push_back(new SettingsNavRow(page.label, page.index, parent));
    return rows;
}

void sync_settings_nav_rows(const std::vector<SettingsNavRow*>& rows, std::string_view search,
                            uint8_t selected, QColor selected_background,
                            QColor hover_background) {
    // Rows and pages are paired by position, so `rows` must keep the order `settings_nav_rows`
    // gave it.
    for (size_t i = 0; i < rows.size() && i < kSettingsPages.size(); ++i) {
        SettingsNavRow* row = rows[i];
        row->setVisible(settings_nav_shows(kSettingsPages[i].label, search));
        row->set_selected(row->page() == selected, selected_background, hover_background);
    }
}

}  // namespace tovimar
