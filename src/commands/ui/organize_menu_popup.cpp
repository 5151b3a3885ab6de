/*
 * Adds one item per organize entry to the menu and connects each to a handler that reaches the
 * workspace through a guarded pointer.
 */
#include "commands/ui/organize_menu_popup.h"

#include <QMenu>
#include <QPointer>
#include <cctype>
#include <string>

#include "commands/organize_menu.h"
#include "kit/element_builders.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {

void build_organize_menu(QMenu& menu, StoryWorkspace& workspace) {
    QPointer<StoryWorkspace> handle(&workspace);
    for (OrganizeEntry& entry : organize_menu_entries()) {
        if (entry.separator_before && !menu.isEmpty()) menu.addSeparator();
        // A label "New Folder" would give the id "organize-new-folder"; the label shown in the
        // menu stays unchanged.
        std::string id = "organize-" + entry.label;
        for (char& c : id) c = c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
        QAction* action = popup_menu_item(menu, entry.label, id, entry.icon);
        // The handler holds its own copy of `run`, and its connection ends with the menu.
        QObject::connect(action, &QAction::triggered, &menu, [handle, run = entry.run] {
            if (handle) handle->update(run);
        });
    }
}

}  // namespace tovimar
