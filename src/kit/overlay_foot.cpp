/*
 * Builds a strip whose children sit in one horizontal layout in the order they are added, and
 * paints its background and top line itself. Key hints and plain texts get their labels from one
 * helper, which ties them to the theme's muted colour.
 */
#include "kit/overlay_foot.h"

#include <QHBoxLayout>
#include <QPainter>

#include "kit/key_chip.h"
#include "kit/kit_colors.h"
#include "kit/kit_theme.h"
#include "kit/theme_follow.h"

namespace tovimar {
namespace {

QLabel* muted_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    follow_theme_role(label, PaletteToken::Muted);
    return label;
}

}  // namespace

OverlayFoot::OverlayFoot(const QString& id, QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
    setObjectName(id);
    setFixedHeight(32);
    // The 1 px on top keeps the children clear of the border line and leaves them 31 of the 32 px.
    row_->setContentsMargins(12, 1, 12, 0);
    row_->setSpacing(14);
}

QWidget* key_hint(const QString& key, const QString& word, QWidget* parent) {
    auto* group = new QWidget(parent);
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(render_key_chip(key, group));
    layout->addWidget(muted_label(word, group));
    return group;
}

void OverlayFoot::add_key_hint(const QString& key, const QString& word) {
    row_->addWidget(key_hint(key, word, this));
}

// The label belongs to the foot; the caller can use the pointer to change the text later.
QLabel* OverlayFoot::add_text(const QString& text) {
    QLabel* label = muted_label(text, this);
    row_->addWidget(label);
    return label;
}

void OverlayFoot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette_qcolor(PaletteToken::Surface));
    // Drawn second, since the surface fill covers the whole strip.
    painter.fillRect(QRect(0, 0, width(), 1), palette_qcolor(PaletteToken::Border));
}

}  // namespace tovimar
