#pragma once
// The dock area: a centre panel with a left, a right and a bottom dock around it, built from
// nested splitters so the user drags the edges. It shows what the workspace's `DockLayout` says
// and reports edge drags back; it keeps no layout of its own. Panels are registered by name, and
// a name without a widget shows an empty panel carrying the name.

#include <QPointer>
#include <QWidget>
#include <array>
#include <map>

#include "workspace/dock_layout.h"

class QSplitter;

namespace tovimar {

class DockArea : public QWidget {
    Q_OBJECT

public:
    explicit DockArea(QWidget* parent = nullptr);  // objectName "main-dock"

    // The widget shown for the panel `name`; it replaces an earlier one, which is deleted.
    void set_panel(const QString& name, QWidget* panel);
    QWidget* panel(const QString& name) const;

    // Places the panels, opens and closes the docks and applies the sizes that changed since
    // the last sync (a size the user dragged stays until the layout names another one).
    void sync(const DockLayout& layout);

    // The dock's current extent in px (0 when closed or absent).
    int dock_extent(DockPlacement placement) const;

signals:
    // The user dragged the edge of an open dock to `size` px.
    void dock_resized(DockPlacement placement, float size);

private:
    QWidget* panel_or_placeholder(const std::string& name);
    void place(QWidget* holder, const std::optional<DockState>& dock, const std::string& center);
    void report_sizes();

    QSplitter* outer_ = nullptr;  // vertical: the row, then the bottom dock
    QSplitter* row_ = nullptr;    // horizontal: left, centre, right
    std::array<QWidget*, 3> holders_{};
    QWidget* center_holder_ = nullptr;
    std::map<QString, QPointer<QWidget>> panels_;
    std::array<float, 3> applied_{-1, -1, -1};
    bool syncing_ = false;
};

}  // namespace tovimar
