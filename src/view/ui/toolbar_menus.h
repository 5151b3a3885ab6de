#pragma once
// The toolbar's drop-down menus, "dropdown-menu:{button id}", built when they open from what the
// workspace holds at that moment (the active pane's sort column, the pane count, the docks).

#include <string>
#include <vector>

class QMenu;
class QString;
class QWidget;

namespace tovimar {

class StoryWorkspace;

// Builds the menu of "tb-create-more", "tb-organize", "sort-menu", "layout" or "tb-more" and
// shows it under `button`; it deletes itself when closed. The More menu begins with the buttons
// that gave way to a narrow row (`moved`).
QMenu* open_toolbar_menu(StoryWorkspace& workspace, const QString& button_id, QWidget* button,
                         const std::vector<std::string>& moved = {});

}  // namespace tovimar
