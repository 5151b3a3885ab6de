/*
 * Keeps a list of drawing callbacks, each tied to an owner, and runs them again when the icon
 * style changes. The show_stroke_icon overloads register such a callback for a button or label;
 * those taking a palette colour also connect it to the theme notice. The style last drawn is
 * remembered, so a call without a real change does nothing.
 */
#include "kit/styled_icons.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "kit/kit_button.h"
#include "kit/kit_colors.h"
#include "kit/theme_follow.h"
#include "ops/icon_style.h"

namespace tovimar {
namespace {

struct Follower {
    QPointer<QObject> owner;
    std::function<void()> draw;
};

std::vector<Follower>& followers() {
    static std::vector<Follower> all;
    return all;
}

// Seeded with the style at the first call. follow_icon_style calls it before drawing, or the first
// redraw would take the new style as already drawn.
IconStyle& drawn_style() {
    static IconStyle drawn = current_icon_style();
    return drawn;
}

void forget_gone() {
    std::erase_if(followers(), [](const Follower& f) { return f.owner.isNull(); });
}

}  // namespace

void follow_icon_style(QObject* owner, std::function<void()> draw) {
    (void)drawn_style();  // what is drawn now is drawn in the current style
    draw();
    std::vector<Follower>& all = followers();
    // Owners come and go with overlays: drop the gone ones before the list doubles.
    static size_t pruned_at = 64;
    if (all.size() >= pruned_at) {
        forget_gone();
        // The threshold is twice the number of survivors: 50 left gives 100, 10 left gives 64.
        // Scans therefore stay rare as the list grows.
        pruned_at = std::max<size_t>(64, all.size() * 2);
    }
    all.push_back({owner, std::move(draw)});
}

void redraw_for_icon_style() {
    const IconStyle now = current_icon_style();
    // Stores the new style and compares the old one in one step.
    if (std::exchange(drawn_style(), now) == now) return;
    forget_gone();
    // A follower may add followers (a rebuilt row): run over a copy.
    const std::vector<Follower> current = followers();
    for (const Follower& follower : current) {
        // Checked again for each entry, since an earlier callback may have deleted this owner.
        if (follower.owner) follower.draw();
    }
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

namespace {

void set_button_icon(QAbstractButton* button, const QPixmap& pixmap) {
    if (auto* kit = qobject_cast<KitButton*>(button)) {
        kit->set_icon(pixmap);
    } else {
        button->setIcon(QIcon(pixmap));
    }
}

// An icon in a palette colour is drawn again after theme changes too.
void follow_icon_style_and_theme(QObject* owner, const std::function<void()>& draw) {
    follow_icon_style(owner, draw);
    // The owner is the connection's context, so Qt drops it with the owner and the raw widget
    // pointer in the callback isn't used afterwards.
    QObject::connect(&theme_notice(), &ThemeNotice::changed, owner, draw);
}

}  // namespace

void show_stroke_icon(QAbstractButton* button, StrokeIcon icon, int px, QColor color) {
    follow_icon_style(button, [button, icon, px, color] {
        // The pixel ratio is read at each draw, so a redraw uses the widget's current one.
        set_button_icon(button, stroke_icon(icon, px, color, button->devicePixelRatioF()));
    });
}

void show_stroke_icon(QAbstractButton* button, StrokeIcon icon, int px, PaletteToken colour) {
    follow_icon_style_and_theme(button, [button, icon, px, colour] {
        set_button_icon(button,
                        stroke_icon(icon, px, palette_qcolor(colour), button->devicePixelRatioF()));
    });
}

void show_stroke_icon(QLabel* label, StrokeIcon icon, int px, QColor color) {
    follow_icon_style(label, [label, icon, px, color] {
        label->setPixmap(stroke_icon(icon, px, color, label->devicePixelRatioF()));
    });
}

void show_stroke_icon(QLabel* label, StrokeIcon icon, int px, PaletteToken colour) {
    follow_icon_style_and_theme(label, [label, icon, px, colour] {
        label->setPixmap(stroke_icon(icon, px, palette_qcolor(colour), label->devicePixelRatioF()));
    });
}

}  // namespace tovimar
