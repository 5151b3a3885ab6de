/*
 * Arranges a centre panel with left, right and bottom docks in two nested splitters: a row of
 * left, centre and right, and the bottom dock beneath it. Panels are registered by name, and
 * sync() shows those a DockLayout asks for and applies its sizes. Handle drags travel the other
 * way and leave as dock_resized. The sizes last applied are remembered for each side, so that
 * neither direction echoes the other.
 */
#include "kit/dock_area.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>
#include <cmath>

namespace tovimar {
namespace {

// Used as an index into holders_ and applied_, so the placement values must stay within those
// arrays.
size_t slot_of(DockPlacement placement) { return static_cast<size_t>(placement); }

// A side dock is never narrower than the left dock's icon rail.
constexpr int kSideDockMinWidth = 48;

QWidget* make_holder(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    holder->setMinimumSize(0, 0);
    return holder;
}

// Shows `panel` in `holder` alone; other panels there are hidden and handed back to `area`.
void put_in_holder(QWidget* holder, QWidget* panel, QWidget* area) {
    // The cast relies on the holder coming from make_holder, which gives it a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(holder->layout());
    // Runs backwards because removing an item shifts the ones after it.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget* shown = layout->itemAt(i)->widget();
        // Nothing to do when the panel is already here, so a repeated sync does not take it out
        // and put it back.
        if (shown == panel) return;
        layout->removeWidget(shown);
        shown->hide();
        // Back under the area, a displaced panel stays alive and owned, ready to be shown again by
        // name.
        shown->setParent(area);
    }
    layout->addWidget(panel);
    panel->show();
}

}  // namespace

DockArea::DockArea(QWidget* parent) : QWidget(parent) {
    setObjectName("main-dock");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    outer_ = new QSplitter(Qt::Vertical, this);
    row_ = new QSplitter(Qt::Horizontal, outer_);
    for (QSplitter* splitter : {outer_, row_}) {
        splitter->setChildrenCollapsible(false);
        splitter->setProperty("kitRole", "dock-edges");
        splitter->setHandleWidth(1);
    }
    // The order of creation fixes the splitter indexes: left 0, centre 1 and right 2 in the row;
    // row 0 and bottom 1 in the outer one. The stretch factors, setSizes and dock_extent all count
    // on it.
    holders_[slot_of(DockPlacement::left)] = make_holder(row_);
    center_holder_ = make_holder(row_);
    holders_[slot_of(DockPlacement::right)] = make_holder(row_);
    holders_[slot_of(DockPlacement::bottom)] = make_holder(outer_);
    // The width of a side dock is the one the layout gives or the user drags, whatever its panel
    // would like: a wide preview or a long label does not push the panes aside.
    for (DockPlacement side : {DockPlacement::left, DockPlacement::right}) {
        holders_[slot_of(side)]->setMinimumWidth(kSideDockMinWidth);
    }
    // When the window is resized, the centre takes the difference and the docks keep their size.
    row_->setStretchFactor(0, 0);
    row_->setStretchFactor(1, 1);
    row_->setStretchFactor(2, 0);
    outer_->setStretchFactor(0, 1);
    outer_->setStretchFactor(1, 0);
    for (QWidget* holder : holders_) holder->hide();
    layout->addWidget(outer_);
    connect(row_, &QSplitter::splitterMoved, this, [this] { report_sizes(); });
    connect(outer_, &QSplitter::splitterMoved, this, [this] { report_sizes(); });
}

// Registers `panel` under `name` and takes ownership of it. A different panel already there is
// deleted at once, including a placeholder made earlier. The new one stays hidden until a later
// sync puts it into a holder.
void DockArea::set_panel(const QString& name, QWidget* panel) {
    QPointer<QWidget>& slot = panels_[name];
    if (slot == panel) return;
    delete slot.data();
    slot = panel;
    panel->setObjectName(panel->objectName().isEmpty() ? name : panel->objectName());
    panel->setParent(this);
    panel->hide();
}

// Gives null for an unknown name and also for a panel destroyed elsewhere, as the map holds
// QPointers.
QWidget* DockArea::panel(const QString& name) const {
    const auto it = panels_.find(name);
    return it == panels_.end() ? nullptr : it->second.data();
}

// A layout may name a panel that is not registered yet. A label with the name stands in,
// registered like a real panel, so a later set_panel replaces it.
QWidget* DockArea::panel_or_placeholder(const std::string& name) {
    const QString key = QString::fromStdString(name);
    if (QWidget* existing = panel(key)) return existing;
    auto* placeholder = new QLabel(key);
    placeholder->setProperty("kitRole", "placeholder");
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setMinimumSize(0, 0);
    set_panel(key, placeholder);
    return placeholder;
}

// The centre ignores `dock` and is always shown. A side without a dock is hidden with its panel
// left inside, while a closed dock still gets its panel, so that opening it only has to show the
// holder.
void DockArea::place(QWidget* holder, const std::optional<DockState>& dock,
                     const std::string& center) {
    if (holder == center_holder_) {
        put_in_holder(holder, panel_or_placeholder(center), this);
        holder->show();
        return;
    }
    if (!dock) {
        holder->hide();
        return;
    }
    put_in_holder(holder, panel_or_placeholder(dock->panel_name), this);
    holder->setVisible(dock->open);
}

void DockArea::sync(const DockLayout& layout) {
    // Until this is cleared at the end, report_sizes does nothing, so sizes coming from the layout
    // are not sent back as if the user had dragged them.
    syncing_ = true;
    place(center_holder_, std::nullopt, layout.center);
    for (DockPlacement placement :
         {DockPlacement::left, DockPlacement::right, DockPlacement::bottom}) {
        place(holders_[slot_of(placement)], layout.dock(placement), layout.center);
    }
    bool row_changed = false;
    bool outer_changed = false;
    for (DockPlacement placement :
         {DockPlacement::left, DockPlacement::right, DockPlacement::bottom}) {
        const std::optional<DockState>& dock = layout.dock(placement);
        // Closed and absent docks count as -1, which no open size equals, so reopening a dock at
        // its old size still registers as a change.
        const float wanted = dock && dock->open ? dock->size : -1;
        float& applied = applied_[slot_of(placement)];
        // A splitter is only resized when one of its docks changed; otherwise its present
        // proportions are left alone.
        if (wanted == applied) continue;
        applied = wanted;
        (placement == DockPlacement::bottom ? outer_changed : row_changed) = true;
    }
    const auto extent = [&](DockPlacement placement) {
        // Turns the -1 of a closed dock into 0 and rounds the rest, so 240.6 becomes 241.
        return std::max(0, static_cast<int>(std::lround(applied_[slot_of(placement)])));
    };
    if (row_changed) {
        const int total = std::max(row_->width(), 1);
        const int left = extent(DockPlacement::left);
        const int right = extent(DockPlacement::right);
        // A width of 1000 with left 200 and right closed gives 200, 800, 0. If the docks ask for
        // more than there is, the centre gets 1 rather than a negative size, and QSplitter fits
        // the sizes to the real width.
        row_->setSizes({left, std::max(total - left - right, 1), right});
    }
    if (outer_changed) {
        const int total = std::max(outer_->height(), 1);
        const int bottom = extent(DockPlacement::bottom);
        outer_->setSizes({std::max(total - bottom, 1), bottom});
    }
    syncing_ = false;
}

int DockArea::dock_extent(DockPlacement placement) const {
    const QWidget* holder = holders_[slot_of(placement)];
    // Asks about visibility relative to the area, so an open dock has an extent even while the
    // area itself is not on screen.
    if (!holder->isVisibleTo(const_cast<DockArea*>(this))) return 0;
    const QList<int> sizes = placement == DockPlacement::bottom ? outer_->sizes() : row_->sizes();
    switch (placement) {
        case DockPlacement::left:
            return sizes.value(0);
        case DockPlacement::right:
            return sizes.value(2);
        case DockPlacement::bottom:
            return sizes.value(1);
    }
    return 0;
}

void DockArea::report_sizes() {
    if (syncing_) return;
    for (DockPlacement placement :
         {DockPlacement::left, DockPlacement::right, DockPlacement::bottom}) {
        const int extent = dock_extent(placement);
        float& applied = applied_[slot_of(placement)];
        // An extent of 0 means a hidden dock and must not overwrite the remembered size. An
        // unchanged one is skipped, so a drag reports only the docks it altered.
        if (extent <= 0 || static_cast<float>(extent) == applied) continue;
        // Stored before the signal: if a handler calls sync with the new size, say 240 after a
        // drag from 200, it matches and the splitter is not set again.
        applied = static_cast<float>(extent);
        emit dock_resized(placement, applied);
    }
}

}  // namespace tovimar
