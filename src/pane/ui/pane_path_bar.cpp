#include "pane/ui/pane_path_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "kit/kit_colors.h"
#include "kit/qt_text.h"
#include "pane/pane_breadcrumbs.h"
#include "settings/ui/theme_apply.h"

namespace tovimar {

PanePathBar::PanePathBar(std::shared_ptr<MidColumnPanel> pane, QWidget* parent)
    : QWidget(parent), pane_(std::move(pane)), layout_(new QHBoxLayout(this)) {
    setObjectName("path-bar-" + qs(pane_->id));
    setFixedHeight(36);
    layout_->setContentsMargins(6, 0, 6, 0);
    layout_->setSpacing(2);
}

void PanePathBar::sync(bool active, float window_width) {
    FittedBreadcrumbs fitted =
        fit_breadcrumbs(pane_breadcrumb_segments(*pane_), breadcrumb_budget(window_width));
    if (active != active_) {
        active_ = active;
        update();
    }
    if (built_ && fitted.segments == shown_ && fitted.dropped == dropped_) return;
    built_ = true;
    shown_ = std::move(fitted.segments);
    dropped_ = fitted.dropped;
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString id = qs(pane_->id);
    const auto add_button = [&](const QString& name, const BreadcrumbSegment& segment, bool last) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setProperty("kitRole", "kit-flat");
        button->setText(qs(segment.label));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(name.startsWith("path-drive-label") ? 24 : 20);
        if (last) {
            QFont bold = button->font();
            bold.setWeight(QFont::DemiBold);
            button->setFont(bold);
        }
        const std::string opens = segment.opens;
        connect(button, &QToolButton::clicked, this,
                [this, opens] { emit segment_clicked(opens); });
        layout_->addWidget(button);
    };
    size_t first_folder = 0;
    if (dropped_) {
        auto* ellipsis = new QLabel(QStringLiteral("..."), this);
        ellipsis->setObjectName("path-ellipsis-" + id);
        layout_->addWidget(ellipsis);
    } else if (!shown_.empty()) {
        add_button("path-drive-label-" + id, shown_.front(), shown_.size() == 1);
        first_folder = 1;
    }
    for (size_t i = first_folder; i < shown_.size(); ++i) {
        add_button(QStringLiteral("path-seg-%1-%2").arg(id).arg(i - first_folder), shown_[i],
                   i + 1 == shown_.size());
    }
    layout_->addStretch(1);
}

void PanePathBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), to_qcolor(chrome_background_color()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), palette_qcolor(PaletteToken::Border));
    if (active_) painter.fillRect(QRect(0, 0, width(), 2), palette_qcolor(PaletteToken::Accent));
}

}  // namespace tovimar
