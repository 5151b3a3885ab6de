/*
 * Builds the dock's context menus on the stack and runs them until the user picks or dismisses.
 * entry ties each caption to an edit of the workspace state, and on_dock narrows such an edit to
 * the dock's model. The row menu gathers launch, rename, colour, move and removal; the other menu
 * only adds a group. Handlers keep copies of ids, names and paths and look for the node again when
 * they run, because the row and tree passed in may be replaced while the menu is open.
 */
#include "left_dock/ui/dock_row_menus.h"

#include <QGridLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/qt_text.h"
#include "kit/menu_icon.h"
#include "kit/kit_colors.h"
#include "left_dock/dock_settings_file.h"
#include "left_dock/dock_tree_edits.h"
#include "view/model/tab_menu_model.h"
#include "workspace/left_dock_steps.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {


namespace {

using Act = std::function<void(WorkspaceState&)>;

QAction* entry(QMenu& menu, const std::string& caption, const char* id, QPointer<StoryWorkspace> ws, Act act) {
    QAction* action = menu.addAction(qs(caption));
    action->setObjectName(id);
    // The menu is the connection's context, so the handler goes away with it. The guarded pointer
    // covers a workspace destroyed while the menu is open.
    QObject::connect(action, &QAction::triggered, &menu, [ws, act = std::move(act)] {
        if (ws) ws->update(act);
    });
    return action;
}

Act on_dock(std::function<void(LeftDockModel&)> edit) {
    return [edit = std::move(edit)](WorkspaceState& s) { edit(s.left_dock); };
}

// top is the outer menu, captured by reference in the click handlers. That holds because it is
// also their context object: destroying it disconnects them.
void add_swatch_grid(QMenu& color_menu, QMenu& top, QPointer<StoryWorkspace> ws, const std::string& id) {
    auto* grid_holder = new QWidget(&color_menu);
    auto* grid = new QGridLayout(grid_holder);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(1);
    // The dock's 72 swatches are the first nine families of the tab tint table.
    for (int family = 0; family < 9; ++family) {
        for (int shade = 0; shade < 8; ++shade) {
            const std::string_view text = tab_tint_swatches[static_cast<size_t>(family)][static_cast<size_t>(shade)];
            const QString colour = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
            auto* swatch = new QToolButton(grid_holder);
            // The number leaves gaps between families: family 2, shade 3 is "grp-color131", and
            // family 3 starts at 192.
            swatch->setObjectName(QStringLiteral("grp-color%1").arg(64 * family + shade));
            swatch->setFixedSize(17, 17);
            swatch->setAutoRaise(true);
            swatch->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:none;border-radius:0;}"
                                                 "QToolButton:hover{background:%1;border:1px solid rgba(255,255,255,0.4);}")
                                      .arg(colour));
            QObject::connect(swatch, &QToolButton::clicked, &top, [ws, id, colour, &top] {
                if (ws) ws->update([&](WorkspaceState& s) { set_dock_node_color(s.left_dock, id, colour.toStdString()); });
                // A click on a button inside a QWidgetAction does not trigger the action, so the
                // menu would stay open without this call.
                top.close();
            });
            // Families are the columns and shades the rows, which gives 8 rows of 9. With 17 px
            // swatches, 1 px gaps and 4 px margins the grid is 169 px wide.
            grid->addWidget(swatch, shade, family);
        }
    }
    auto* action = new QWidgetAction(&color_menu);
    // The action takes ownership of the widget and is itself owned by the colour menu.
    action->setDefaultWidget(grid_holder);
    color_menu.addAction(action);
}

// The groups a node may move into, depth first: all but the node and what lies inside it.
void add_move_targets(QMenu& menu, const SidebarNodes& nodes, const SidebarNode& moved,
                      const std::optional<std::string>& holder, QPointer<StoryWorkspace> ws, bool& separated) {
    for (const SidebarNode& node : nodes) {
        // Skipping the moved node also skips the recursion into its children, so a group is not
        // offered a place inside itself.
        if (!node.is_group() || node.id == moved.id) continue;
        // separated is shared by the whole recursion: the line is added once, before the first
        // target, and not at all when there is none.
        if (!separated) {
            menu.addSeparator();
            separated = true;
        }
        QAction* action = entry(menu, node.name, "", ws, on_dock([id = moved.id, group = node.id](LeftDockModel& d) {
            move_dock_node(d, id, group);
        }));
        action->setIcon(QIcon(path_icon_pixmap("", true, nullptr, 14)));
        // The group that already holds the node is listed but disabled. For a node at the top
        // level holder is empty and differs from every id, so all targets are enabled.
        action->setEnabled(holder != node.id);
        // Nested groups go into the same flat menu, right after their parent.
        add_move_targets(menu, node.children, moved, holder, ws, separated);
    }
}

}  // namespace

void exec_dock_row_menu(QPointer<StoryWorkspace> ws, const SidebarNodes& tree, const DockRow& row,
                        QPoint global, QWidget* parent) {
    const SidebarNode& node = *row.node;
    QMenu menu(parent);
    menu.setObjectName(qs("context-menu-" + row.element_id));
    menu.setMinimumWidth(160);
    menu.setMaximumWidth(280);
    if (!node.is_group()) {
        QAction* launch = entry(menu, tr("Launch"), "dock-launch", ws,
                                [path = node.path, is_dir = node.is_dir](WorkspaceState& s) {
                                    launch_dock_shortcut(s.left_dock, dock_panes(s), path, is_dir);
                                });
        launch->setEnabled(!row.missing);
    }
    entry(menu, tr("Rename"), "dock-rename", ws, on_dock([id = node.id, name = node.name](LeftDockModel& d) {
        // The current name goes along as the text the rename starts from.
        begin_dock_node_rename(d, id, name);
    }));

    QMenu* color = menu.addMenu(trq("Color"));
    color->setObjectName("dock-color-menu");
    color->menuAction()->setObjectName("dock-color");
    color->setMinimumWidth(220);
    color->setMaximumWidth(400);
    add_swatch_grid(*color, menu, ws, node.id);
    color->addSeparator();
    // An empty colour clears the node's own choice instead of storing a default value.
    entry(*color, tr("Reset to default"), "dock-color-reset", ws,
          on_dock([id = node.id](LeftDockModel& d) { set_dock_node_color(d, id, std::nullopt); }));

    QMenu* move = menu.addMenu(trq("Move to"));
    move->setObjectName("dock-move-to-menu");
    move->menuAction()->setObjectName("dock-move-to");
    move->setMinimumWidth(140);
    move->setMaximumWidth(240);
    const std::optional<SidebarLocation> where = locate_sidebar_node(tree, node.id);
    QAction* top = entry(*move, tr("Top level"), "dock-move-top", ws,
                         on_dock([id = node.id](LeftDockModel& d) { move_dock_node(d, id, std::nullopt); }));
    // Disabled for a node that is already at the top level, and for one that is no longer found in
    // the tree.
    top->setEnabled(where && where->group_id.has_value());
    bool separated = false;
    add_move_targets(*move, tree, node, where ? where->group_id : std::nullopt, ws, separated);

    menu.addSeparator();
    if (node.is_group()) {
        // An empty group has nothing to release, so it gets only the delete entry, whose caption
        // then leaves out the contents.
        if (!node.children.empty()) {
            entry(menu, tr("Ungroup"), "dock-ungroup", ws,
                  on_dock([id = node.id](LeftDockModel& d) { ungroup_dock_group(d, id); }));
        }
        entry(menu, tr(node.children.empty() ? "Delete group" : "Delete group and contents"), "dock-delete", ws,
              on_dock([id = node.id](LeftDockModel& d) { remove_dock_node(d, id); }));
    } else {
        entry(menu, tr_positional("{} {}", {tr("Remove from"), tr("Quick Launch")}), "dock-remove", ws,
              on_dock([id = node.id](LeftDockModel& d) { remove_dock_node(d, id); }));
    }
    // exec runs its own event loop, in which a sync may rebuild the rows; row and node must not be
    // read after it.
    menu.exec(global);
}

void exec_new_group_menu(QPointer<StoryWorkspace> ws, DockTab tree, QPoint global, QWidget* parent) {
    QMenu menu(parent);
    menu.setObjectName("context-menu-new-group");
    menu.setMinimumWidth(160);
    menu.setMaximumWidth(280);
    QAction* add = entry(menu, tr("New group"), "dock-new-group", ws,
                         on_dock([tree](LeftDockModel& d) { add_dock_group(d, tree); }));
    // The pixel ratio is passed so that the icon is made for the screen's scale.
    add->setIcon(QIcon(menu_icon("new-group", palette_qcolor(PaletteToken::Muted), menu.devicePixelRatioF())));
    menu.exec(global);
}

}  // namespace tovimar
