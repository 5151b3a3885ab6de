/*
 * Draws a rounded bar of segments and reports a left press by the segment's index. The constructor
 * makes one SegmentItem per label, and items_ keeps them in index order; set_labels and
 * set_current walk that list and push a text or a selected flag into each. A press only emits the
 * signal, so the highlight moves once someone calls set_current.
 */
#include "kit/segmented_control.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "kit/box_shadow.h"
#include "kit/kit_colors.h"

namespace tovimar {
namespace {

QFont segment_font(const QFont& base, bool current) {
    QFont font = base;
    font.setPixelSize(12);
    font.setWeight(current ? QFont::DemiBold : QFont::Normal);
    return font;
}

// One segment, which emits its owner's signal instead of having one. The owner is also its Qt
// parent and destroys it, so the raw pointer needs no further care.
class SegmentItem : public QWidget {
public:
    SegmentItem(const QString& id, int index, SegmentedControl* owner)
        : QWidget(owner), index_(index), owner_(owner) {
        setObjectName(id);
        setFixedHeight(24);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    void set_label(const QString& label) {
        label_ = label;
        updateGeometry();
        update();
    }
    const QString& label() const { return label_; }
    void set_current(bool current) {
        current_ = current;
        setProperty("selected", current);
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        // Measured in the heavier selected font whatever the state, so segments keep their width
        // when the selection moves. The 24 leaves 12 px on each side: a 40 px label asks for 64.
        return {QFontMetrics(segment_font(font(), true)).horizontalAdvance(label_) + 24, 24};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint_tab_face(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, current_,
                       underMouse());
        painter.setFont(segment_font(font(), current_));
        painter.setPen(palette_qcolor(current_ ? PaletteToken::Text : PaletteToken::Muted));
        painter.drawText(rect(), Qt::AlignCenter, label_);
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Accepted for every button, so a right press stops here without emitting anything.
        event->accept();
        if (event->button() == Qt::LeftButton) emit owner_->selected(index_);
    }
    // paintEvent asks underMouse(), so entering and leaving each need a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString label_;
    bool current_ = false;
    int index_;
    SegmentedControl* owner_;
};

}  // namespace

SegmentedControl::SegmentedControl(const QString& name, const QStringList& labels, QWidget* parent)
    : QWidget(parent) {
    setObjectName("seg-" + name);
    setFixedHeight(28);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new SegmentItem(QStringLiteral("seg-%1-%2").arg(name).arg(i), i, this);
        row->addWidget(segment);
        items_.push_back(segment);
    }
    set_labels(labels);
}

void SegmentedControl::set_labels(const QStringList& labels) {
    // The number of segments is fixed at construction. Surplus labels are dropped, and with three
    // segments and two labels the third keeps its old text.
    for (size_t i = 0; i < items_.size() && i < size_t(labels.size()); ++i) {
        // The cast holds because the constructor alone fills items_, and only with SegmentItem
        // objects.
        static_cast<SegmentItem*>(items_[i])->set_label(labels[int(i)]);
    }
}

QStringList SegmentedControl::labels() const {
    QStringList labels;
    for (QWidget* item : items_) labels << static_cast<SegmentItem*>(item)->label();
    return labels;
}

void SegmentedControl::turn_texts(const TextTurn& turn) {
    QStringList labels = this->labels();
    for (QString& label : labels) label = turn(label);
    set_labels(labels);
}

void SegmentedControl::set_current(int index) {
    // Stored unchecked, so current() can return an index that has no segment.
    current_ = index;
    for (size_t i = 0; i < items_.size(); ++i) {
        static_cast<SegmentItem*>(items_[i])->set_current(int(i) == index);
    }
    update();
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette_qcolor(PaletteToken::Chrome));
    painter.drawRoundedRect(QRectF(rect()), 7, 7);
}

}  // namespace tovimar
