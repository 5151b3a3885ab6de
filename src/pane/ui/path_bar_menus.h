#pragma once
// The path bar's dropdown menus, filled each time they open: Drives (read off the UI thread, each
// drive with the fill bar of its used space, then "Connect to server..."), the folders beside a
// piece (read off the UI thread), Sort and View. Every entry acts on the pane through `act`.

#include <QMenu>
#include <memory>
#include <string>

#include "pane/mid_column_panel.h"
#include "pane/ui/pane_path_bar.h"

namespace tovimar {

// A popup menu 200 to 320 px wide named `name`.
QMenu* new_path_bar_menu(const QString& name, QWidget* parent);

void fill_drives_menu(QMenu* menu, PaneAct act);

// `heading` names the folder above; the entry named `current` is marked.
void fill_sibling_menu(QMenu* menu, const std::string& target, const std::string& heading,
                       const std::string& current, PaneAct act);

// The sort menu's four entries, the current mode marked; `choose` runs for the chosen mode.
void fill_sort_menu(QMenu* menu, SortMode current, std::function<void(SortMode)> choose);

void fill_view_menu(QMenu* menu, PaneViewMode current, bool local_folder, PaneAct act);

}  // namespace tovimar
