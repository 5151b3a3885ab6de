/*
 * Builds the pane's popup menus from lists of entries and turns a chosen item into a change of the
 * workspace. Handlers hold copies of the host and the path, because a menu is still open when the
 * function that showed it has returned. A choice runs inside the controller's update through
 * change(). Verbs that also need a window give back a PaneVerbWindowStep, which follow_step
 * carries out once that update is over; such a step can open another of these menus.
 */
#include "pane/ui/pane_context_menu.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <iostream>

#include "commands/file_commands.h"
#include "commands/opener_commands.h"
#include "commands/path_commands.h"
#include "data/text_format.h"
#include "data/translation.h"
#include "kit/element_builders.h"
#include "kit/kit_colors.h"
#include "kit/menu_icon.h"
#include "kit/qt_text.h"
#include "kit/system_icon_pixmaps.h"
#include "kit/worker_answer.h"
#include "ops/open_with.h"
#include "ops/ui/properties_dialog.h"
#include "pane/inline_rename.h"
#include "pane/pane_archive_actions.h"
#include "pane/pane_navigation.h"
#include "pane/row_menu.h"
#include "pane/ui/path_bar_menus.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "workspace/pane_menu_verbs.h"
#include "workspace/ui/deferred_layout_verb.h"
#include "workspace/ui/story_workspace.h"

namespace tovimar {
namespace {

using Tag = MenuItemKind::Tag;
using PaneChange = std::function<void(WorkspaceState&, MidColumnPanel&)>;

// Runs a change on the host's pane within the controller's update, and does nothing without a
// controller. The lambda borrows its arguments by reference, and run_verb reads a result straight
// afterwards, so this relies on update running it before returning.
void change(const PaneMenuHost& host, const PaneChange& run) {
    if (!host.controller) return;
    host.controller->update([&](WorkspaceState& state) { run(state, *host.pane); });
}

// The top-level window around the menu's parent, or null when the host has no parent.
QWidget* dialog_parent(const PaneMenuHost& host) {
    return host.parent ? host.parent->window() : nullptr;
}

// Carries out what a verb left to do with windows. Nothing happens for an empty path list, which
// also makes front() valid below.
void follow_step(const PaneMenuHost& host, const PaneVerbWindowStep& step) {
    using Kind = PaneVerbWindowStep::Kind;
    if (step.kind == Kind::none || step.paths.empty() || !host.controller) return;
    const std::string& first = step.paths.front();
    switch (step.kind) {
        case Kind::properties:
            show_properties_dialog(first, dialog_parent(host));
            break;
        case Kind::item_menu:
            // A null point makes popup() open the menu at the mouse cursor.
            show_shell_context_menu(host, step.paths, QPoint());
            break;
        case Kind::background_menu:
            show_shell_background_menu(host, first, QPoint());
            break;
        case Kind::application_picker: {
            QPointer<StoryWorkspace> controller = host.controller;
            // The application list is read first and the picker opens from the callback. Although
            // first refers into step, the capture copies the string, so it remains usable after
            // step is gone.
            read_then_answer<std::vector<DesktopEntry>>(
                controller, "open-with-apps", list_application_entries,
                [controller, first](std::vector<DesktopEntry> entries) {
                    controller->update([&](WorkspaceState& state) {
                        open_application_picker(state, first, entries);
                    });
                });
            break;
        }
        case Kind::layout_verb:
            // For this kind the first entry of paths is handed over as the layout verb, not as a
            // file to act on.
            defer_layout_verb(*host.controller, first);
            break;
        case Kind::none:
            break;
    }
}

// The verb fills step inside the update, and the step is followed only after change() has
// returned, so no dialog or menu is opened from within the update. Without a controller step keeps
// its initial value and follow_step returns at once.
void run_verb(const PaneMenuHost& host, const PaneMenuVerb& request) {
    PaneVerbWindowStep step;
    change(host, [&](WorkspaceState& state, MidColumnPanel& pane) {
        step = run_pane_menu_verb(state, pane, request, note_now());
    });
    follow_step(host, step);
}

// Open and Rename act on the path the menu was built for. Copy, Cut, Paste and Delete are given
// only the workspace state, so the path plays no part in them. Shell verbs go through run_verb
// because they may need a window afterwards.
void run_item(const PaneMenuHost& host, const MenuItem& item, const std::string& path,
              bool is_dir) {
    switch (item.kind.tag) {
        case Tag::Open:
            return change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                open_pane_entry(pane, path, is_dir);
            });
        case Tag::Rename:
            return change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                begin_inline_rename(pane, path);
            });
        case Tag::Copy:
        case Tag::Cut:
            return change(host, [&](WorkspaceState& state, MidColumnPanel&) {
                stage_selection(state, item.kind.tag == Tag::Cut, note_now());
            });
        case Tag::Paste:
            return change(host, [](WorkspaceState& state, MidColumnPanel&) {
                paste_clipboard(state, note_now());
            });
        case Tag::Delete:
            return change(host, [](WorkspaceState& state, MidColumnPanel&) {
                confirm_recycle_selection(state, note_now());
            });
        case Tag::ShellVerb:
            return run_verb(host, {item.kind.verb, item.id, path, is_dir});
        case Tag::Separator:
        case Tag::GroupHeader:
            return;
    }
}

// The item's entry; the platform menu's "sys-" items are drawn like their plain ids.
QAction* item_entry(QMenu& menu, const MenuItem& item) {
    QAction* entry = popup_menu_item_with_icon(menu, item.label, item.id);
    if (item.id.starts_with("sys-")) {
        // Dropping the four characters of the prefix turns "sys-copy" into "copy", the name the
        // icon is looked up by.
        entry->setIcon(QIcon(menu_icon(std::string_view(item.id).substr(4),
                                       palette_qcolor(PaletteToken::Text),
                                       menu.devicePixelRatioF())));
    }
    return entry;
}

// A submenu entry titled and drawn like the item.
QMenu* add_submenu(QMenu& menu, const MenuItem& item) {
    QAction* entry = item_entry(menu, item);
    // As a child of the menu, the submenu is deleted together with it.
    auto* submenu = new QMenu(&menu);
    submenu->setObjectName(qs(item.id + "-menu"));
    entry->setMenu(submenu);
    return submenu;
}

void add_action(QMenu& menu, const std::string& id, const std::string& text,
                std::function<void()> chosen) {
    QAction* action = menu.addAction(qs(text));
    action->setObjectName(qs(id));
    // With the menu as context, the connection ends when the menu is deleted, and the handler's
    // captured copies go with it.
    QObject::connect(action, &QAction::triggered, &menu, std::move(chosen));
}

// Each entry's application icon, now when the icon service holds it, else once its worker has
// read it (the menu never waits).
void show_handler_icons(QMenu& submenu, std::vector<std::pair<QAction*, std::string>> wanted) {
    // Sets each icon that is already known and removes its entry, so only the entries still
    // waiting remain in the list.
    const auto show_known = [](std::vector<std::pair<QAction*, std::string>>& rest) {
        std::erase_if(rest, [](const std::pair<QAction*, std::string>& entry) {
            const std::optional<QPixmap> icon =
                application_icon(entry.second, static_cast<int>(kOpenWithIconPx));
            if (icon) entry.first->setIcon(QIcon(*icon));
            return icon.has_value();
        });
    };
    // A handler that names no icon would stay in the waiting list for good, so it is taken out
    // first.
    std::erase_if(wanted, [](const auto& entry) { return entry.second.empty(); });
    show_known(wanted);
    if (wanted.empty()) return;
    // The callback owns the remaining list and shortens it, hence mutable: an icon set in one call
    // is not looked up again in a later one.
    on_system_icons_ready(&submenu, [show_known, rest = std::move(wanted)]() mutable {
        show_known(rest);
    });
}

// Adds one action or submenu per entry, in the order given. The path and is_dir apply to the whole
// menu; an entry adds only its own details, such as an archive name or the handlers.
void add_entries(QMenu& menu, const PaneMenuHost& host, const std::vector<PaneMenuEntry>& entries,
                 const std::string& path, bool is_dir) {
    using Kind = PaneMenuEntry::Kind;
    for (const PaneMenuEntry& entry : entries) {
        const MenuItem item = entry.item;
        switch (entry.kind) {
            case Kind::separator:
                menu.addSeparator();
                break;
            case Kind::item: {
                QAction* action = item_entry(menu, item);
                // A group header is shown like an item but gets no handler, so choosing it does
                // nothing.
                if (item.kind.tag == Tag::GroupHeader) break;
                QObject::connect(action, &QAction::triggered, &menu,
                                 [host, item, path, is_dir] { run_item(host, item, path, is_dir); });
                break;
            }
            case Kind::disabled:
                item_entry(menu, item)->setEnabled(false);
                break;
            case Kind::compress: {
                QMenu* submenu = add_submenu(menu, item);
                // The label shows only the last component, shortened if long, while the handler
                // keeps the full target. A target ending in "/docs.zip" reads as "docs.zip" but is
                // still written to its own folder.
                const std::string target = entry.compress_target;
                const std::string stem = entry.stem;
                add_action(*submenu, "compress-to-zip",
                           tr_positional("Compress to \"{}\"",
                                         {ellipsize_middle(PathRules::last_component(target))}),
                           [host, path, target] {
                               change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                                   compress_items(pane, path, target);
                               });
                           });
                add_action(*submenu, "compress-to-prompt", tr("Compress to..."), [host, path, stem] {
                    change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                        compress_to_prompt(pane, path, stem);
                    });
                });
                break;
            }
            case Kind::extract: {
                QMenu* submenu = add_submenu(menu, item);
                // Makes a menu handler from a plain function taking a pane and a path, so the
                // three extract actions share one way into change().
                const auto on_pane = [host, path](void (*run)(MidColumnPanel&, const std::string&)) {
                    return [host, path, run] {
                        change(host, [&](WorkspaceState&, MidColumnPanel& pane) { run(pane, path); });
                    };
                };
                add_action(*submenu, "extract-here", tr("Extract here"), on_pane(extract_here));
                add_action(*submenu, "extract-to-folder",
                           tr_positional("Extract to \"{}\"", {ellipsize_middle(entry.stem)}),
                           on_pane(extract_to_folder));
                add_action(*submenu, "extract-to-prompt", tr("Extract to..."),
                           on_pane(extract_to_prompt));
                break;
            }
            case Kind::open_with: {
                QMenu* submenu = add_submenu(menu, item);
                std::vector<std::pair<QAction*, std::string>> icons;
                for (size_t i = 0; i < entry.handlers.size(); ++i) {
                    const OpenWithHandler& handler = entry.handlers[i];
                    // The default application is marked in its label: a handler named "Editor"
                    // reads "Editor · Default", with the second word translated.
                    const std::string label =
                        handler.is_default
                            ? tr_positional("{} · {}", {handler.name, tr("Default")})
                            : handler.name;
                    // Copied out because handler refers into the entry list, which callers pass as
                    // a temporary and which is gone before the user clicks.
                    const std::string id = handler.id;
                    add_action(*submenu, "open-with-" + std::to_string(i), label, [host, id, path] {
                        change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                            open_with_application(pane, id, path);
                        });
                    });
                    // add_action returns nothing, so the new action is taken from the end of the
                    // submenu. This has to stay directly behind that call, or the icon lands on
                    // another entry.
                    icons.emplace_back(submenu->actions().back(), handler.icon);
                }
                show_handler_icons(*submenu, std::move(icons));
                submenu->addSeparator();
                // Uses run_verb and not change(), since the verb can answer with a window step
                // such as the application picker.
                add_action(*submenu, "open-with-choose", tr("Choose another app..."), [host, path] {
                    run_verb(host, {"openas", "open-with", path, false});
                });
                break;
            }
        }
    }
}

// The handler lookup given to row_menu_entries, with kOpenWithWait as its limit because the menu
// is built before it can appear.
std::vector<OpenWithHandler> bounded_handlers(const std::string& file) {
    return open_with_handlers_within(file, kOpenWithWait);
}

// Shows the menu without waiting for a choice; it deletes itself on closing, so callers must not
// keep the pointer. QPoint::isNull() is true for exactly (0, 0), and that position therefore also
// means the mouse cursor.
void popup(QMenu* menu, QPoint global) {
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(global.isNull() ? QCursor::pos() : global);
}

}  // namespace

// Fills a menu the caller owns and does not show it; popup_row_menu adds the creation and the
// popup.
void build_row_menu(QMenu& menu, const PaneMenuHost& host, const std::string& path, bool is_dir) {
    const RowMenuInput input{host.pane->app.context_menu_items, path, is_dir};
    add_entries(menu, host,
                row_menu_entries(input, bounded_handlers), path, is_dir);
}

void popup_row_menu(const PaneMenuHost& host, const std::string& path, bool is_dir,
                    QPoint global) {
    QMenu* menu = new_path_bar_menu("pane-row-menu", host.parent);
    build_row_menu(*menu, host, path, is_dir);
    popup(menu, global);
}

// A click on the background concerns the folder the pane shows, so that folder is the path and
// is_dir is true.
void popup_background_menu(const PaneMenuHost& host, QPoint global) {
    QMenu* menu = new_path_bar_menu("pane-background-menu", host.parent);
    add_entries(*menu, host, background_menu_entries(host.pane->app.context_menu_items),
                host.pane->location.current_location, true);
    popup(menu, global);
}

// Locations containing "://" get no menu. With the system menu switched on, the shell menu for
// this one folder replaces the configured one.
void popup_folder_menu(const PaneMenuHost& host, const std::string& folder, QPoint global) {
    if (folder.find("://") != std::string::npos) return;
    if (host.pane->app.use_system_menu) return show_shell_context_menu(host, {folder}, global);
    QMenu* menu = new_path_bar_menu("path-folder-menu", host.parent);
    for (const MenuPopupEntry& entry : menu_scheme_popup_entries(host.pane->app.context_menu_items)) {
        if (entry.kind == MenuPopupEntry::Kind::Separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = popup_menu_item_with_icon(*menu, entry.label, entry.item_id);
        // Open and "compress" are handled here as direct changes to the pane; the other items go
        // on as verbs with the folder as their target. Compressing has no submenu here, unlike in
        // add_entries.
        QObject::connect(action, &QAction::triggered, menu, [host, entry, folder] {
            if (entry.kind == MenuPopupEntry::Kind::Open) {
                return change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                    navigate_from_pane_menu(pane, folder);
                });
            }
            if (entry.item_id == "compress") {
                return change(host, [&](WorkspaceState&, MidColumnPanel& pane) {
                    compress_folder_beside(pane, folder);
                });
            }
            run_verb(host, {entry.verb, entry.item_id, folder, true});
        });
    }
    popup(menu, global);
}

// The first path alone decides the entries and is the one their handlers receive. Whether it is a
// folder is read from disk, as callers pass only paths.
void show_shell_context_menu(const PaneMenuHost& host, const std::vector<std::string>& paths,
                             QPoint global) {
    if (paths.empty() || paths.front().empty()) {
        std::cerr << "[show_shell_context_menu] no path\n";
        return;
    }
    const std::string& path = paths.front();
    const bool is_dir = is_folder_on_disk(path);
    QMenu* menu = new_path_bar_menu("shell-item-menu", host.parent);
    add_entries(*menu, host,
                row_menu_entries({system_item_menu_items(), path, is_dir}, bounded_handlers),
                path, is_dir);
    popup(menu, global);
}

void show_shell_background_menu(const PaneMenuHost& host, const std::string& folder,
                                QPoint global) {
    if (folder.empty()) {
        std::cerr << "[show_shell_background_menu] no path\n";
        return;
    }
    // A folder that no longer exists gets a line in the error stream and no menu.
    if (!is_folder_on_disk(folder)) {
        std::cerr << "[show_shell_background_menu] "
                  << tr_positional("directory does not exist: {}", {folder}) << "\n";
        return;
    }
    QMenu* menu = new_path_bar_menu("shell-background-menu", host.parent);
    // The empty braces pass no handler lookup, where the item menu passes bounded_handlers.
    add_entries(*menu, host, row_menu_entries({system_background_menu_items(), folder, true}, {}),
                folder, true);
    popup(menu, global);
}

}  // namespace tovimar
