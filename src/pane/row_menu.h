#pragma once
// What a pane's context menus hold, built from the pane's context-menu items: the row menu (with
// its Compress, Extract and Open with submenus) and the background menu of the list.

#include <functional>
#include <string>
#include <vector>

#include "data/menu_schemes.h"
#include "platform/xdg_apps.h"

namespace tovimar {

struct PaneMenuEntry {
    enum class Kind { item, separator, compress, extract, open_with, disabled };
    Kind kind = Kind::item;
    MenuItem item;  // what an entry runs; a submenu's title and icon
    std::string compress_target;            // compress: the archive of the first entry
    std::string stem;                       // compress, extract
    std::vector<OpenWithHandler> handlers;  // open_with, the default first
    bool operator==(const PaneMenuEntry&) const = default;
};

struct RowMenuInput {
    std::vector<MenuItem> items;  // none: a single "Rename"
    std::string path;
    bool is_dir = false;
};

// The open-with list of a file (the caller bounds how long it waits).
using HandlerLister = std::function<std::vector<OpenWithHandler>(const std::string& path)>;

// Visible items in order, the first of each id only, without background-only items and
// "send-to-places"; group separators between groups when the items hold no separator of their
// own. "compress" becomes its submenu, "extract" too on an archive file (else nothing), "open-with"
// on a file the handler submenu unless the list is empty.
std::vector<PaneMenuEntry> row_menu_entries(const RowMenuInput& input,
                                            const HandlerLister& handlers);

// Visible items of scope "blank" or "universal" and every separator: "paste", separators and
// shell verbs act, every other kind is shown disabled.
std::vector<PaneMenuEntry> background_menu_entries(const std::vector<MenuItem>& items);

// The system menu of items: Open, Open with, Open terminal here, Copy path, Cut, Copy, Paste,
// Rename, Delete and Properties; of a folder's background: Paste, Open terminal here, Copy path
// and Properties.
const std::vector<MenuItem>& system_item_menu_items();
const std::vector<MenuItem>& system_background_menu_items();

}  // namespace tovimar
