/*
 * Fills a new QMenu for the toolbar button that was pressed and pops it up beneath it. The command
 * side supplies entry lists as plain data; add_entry turns each one into a heading, a separator or
 * an action, and the fill functions bind what a click runs. Those handlers hold a QPointer, so a
 * click that comes after the workspace is gone does nothing. The More menu reuses the same fill
 * functions for its submenus, so a button runs the same code wherever it is shown.
 */
#include "view/ui/toolbar_menus.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidgetAction>
#include <functional>

#include "commands/toolbar_commands.h"
#include "commands/ui/organize_menu_popup.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "view/model/toolbar_model.h"
#include "view/ui/toolbar_button.h"
#include "workspace/ui/deferred_layout_verb.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using Handle = QPointer<StoryWorkspace>;

QString qtext(const std::string& text) { return QString::fromStdString(text); }

// The QWidgetAction takes ownership of the heading widget. The action is disabled so that the
// heading can't be triggered like an entry.
void add_label(QMenu& menu, const std::string& label) {
    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(render_section_heading(qtext(tr(label))));
    action->setEnabled(false);
    menu.addAction(action);
}

// One entry: a heading, a separator, or an action running `run`.
QAction* add_entry(QMenu& menu, const ToolbarMenuEntry& entry, std::function<void()> run) {
    // The heading test comes first; after it, an empty label can only mean a separator. Both
    // return null, so a caller that goes on to use the action, as use_button_icon does, must pass
    // an ordinary entry.
    if (entry.is_label) {
        add_label(menu, entry.label);
        return nullptr;
    }
    if (entry.label.empty()) {
        menu.addSeparator();
        return nullptr;
    }
    QAction* action = popup_menu_item(menu, entry.label, entry.id, entry.icon_id);
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checkable);
    action->setChecked(entry.checked);
    // The kit's menus draw no check box beside an icon: a checked entry shows a check instead.
    if (entry.checked) {
        action->setIcon(
            QIcon(stroke_icon(StrokeIcon::check, 16, palette_qcolor(PaletteToken::Accent))));
    }
    // With the menu as context object, the connection and the captured `run` end with the menu.
    QObject::connect(action, &QAction::triggered, &menu, std::move(run));
    return action;
}

void run_entry(Handle handle, std::string id) {
    if (handle) handle->update([&](WorkspaceState& s) { run_toolbar_menu_entry(s, id); });
}

// The id is copied into the handler because the loop's `entry` no longer exists when the click
// comes.
void fill_new_menu(QMenu& menu, Handle handle) {
    for (const ToolbarMenuEntry& entry : new_menu_entries()) {
        add_entry(menu, entry, [handle, id = entry.id] { run_entry(handle, id); });
    }
}

// Reads the sort key once, while the menu opens, and passes that same value to the choice later,
// so a click is judged against what the menu showed. `column` is the entry's position from 0: the
// third entry passes 2. Every entry is counted, so a heading or separator put into the list would
// shift the numbers after it.
void fill_sort_menu(QMenu& menu, Handle handle) {
    const std::optional<size_t> captured = active_column_sort_key(handle->state());
    size_t column = 0;
    for (const ToolbarMenuEntry& entry : sort_menu_entries(captured)) {
        add_entry(menu, entry, [handle, column, captured] {
            if (handle) {
                handle->update([&](WorkspaceState& s) { choose_sort_column(s, column, captured); });
            }
        });
        ++column;
    }
}

// `handle` is dereferenced without a test here, which holds because the menu is filled while
// open_toolbar_menu still has the live workspace; only the click handler has to test it.
void fill_layout_menu(QMenu& menu, Handle handle) {
    const WorkspaceState& state = handle->state();
    const LayoutMenuCapture capture =
        capture_layout_menu(active_tab_pane_count(state), state.dock_layout);
    for (const ToolbarMenuEntry& entry : layout_menu_entries(capture)) {
        // The verb runs after the click, once the menu has closed.
        add_entry(menu, entry, [handle, id = entry.id] {
            if (handle) defer_layout_verb(*handle, id);
        });
    }
}

// A button's entry in the More menu drawn with the button's own icon.
void use_button_icon(QAction* action, const std::string& button_id, bool hidden_shown) {
    action->setIcon(QIcon(stroke_icon(toolbar_button_icon(button_id, hidden_shown), 16,
                                      palette_qcolor(PaletteToken::Text))));
}

// The buttons that left a narrow row: each runs as its button does, the menu buttons open
// their menu as a submenu.
void add_moved_entries(QMenu& menu, Handle handle, const std::vector<std::string>& moved) {
    const bool hidden_shown = handle->state().yazi_config.show_hidden;
    for (const ToolbarMenuEntry& entry : more_menu_moved_entries(moved, hidden_shown)) {
        using Fill = void (*)(QMenu&, Handle);
        // A null `fill` marks a plain entry. The choice goes by icon_id, which here holds the
        // button's id: "sort-menu" gets a submenu from fill_sort_menu.
        Fill fill = nullptr;
        if (entry.icon_id == "tb-create-more") fill = fill_new_menu;
        if (entry.icon_id == "sort-menu") fill = fill_sort_menu;
        if (entry.icon_id == "layout") fill = fill_layout_menu;
        if (!fill) {
            use_button_icon(add_entry(menu, entry, [handle, id = entry.id] { run_entry(handle, id); }),
                            entry.icon_id, hidden_shown);
            continue;
        }
        QMenu* submenu = menu.addMenu(qtext(tr(entry.label)));
        submenu->setObjectName("dropdown-menu:" + qtext(entry.id));
        submenu->menuAction()->setObjectName(qtext(entry.id));
        use_button_icon(submenu->menuAction(), entry.icon_id, hidden_shown);
        // The submenu is filled now rather than when it unfolds, so it shows the state at the
        // opening of the More menu.
        fill(*submenu, handle);
    }
    // Without moved buttons there is no separator, so the menu doesn't begin with a line.
    if (!moved.empty()) menu.addSeparator();
}

void fill_more_menu(QMenu& menu, Handle handle, const std::vector<std::string>& moved) {
    add_moved_entries(menu, handle, moved);
    add_label(menu, "Organize");
    build_organize_menu(menu, *handle);
    menu.addSeparator();
    for (const ToolbarMenuEntry& entry : more_menu_tool_entries()) {
        use_button_icon(add_entry(menu, entry, [handle, id = entry.id] { run_entry(handle, id); }),
                        entry.icon_id, true);
    }
}

}  // namespace

QMenu* open_toolbar_menu(StoryWorkspace& workspace, const QString& button_id, QWidget* button,
                         const std::vector<std::string>& moved) {
    // The button is the parent, so the menu also goes if the button is destroyed first. The
    // returned pointer is valid only until the menu closes.
    auto* menu = new QMenu(button);
    menu->setObjectName("dropdown-menu:" + button_id);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Handle handle(&workspace);
    if (button_id == "tb-create-more") fill_new_menu(*menu, handle);
    else if (button_id == "tb-organize") build_organize_menu(*menu, workspace);
    else if (button_id == "sort-menu") fill_sort_menu(*menu, handle);
    else if (button_id == "layout") fill_layout_menu(*menu, handle);
    else if (button_id == "tb-more") fill_more_menu(*menu, handle, moved);
    // popup() returns at once, unlike exec(), so the caller gets the menu while it is open. For a
    // button 28 px high the menu starts 30 px below the button's top edge, a gap of 2 px.
    menu->popup(button->mapToGlobal(QPoint(0, button->height() + 2)));
    return menu;
}

}  // namespace tovimar
