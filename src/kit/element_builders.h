#pragma once
// Small elements many views share: a popup-menu entry with an icon, a section heading,
// the icon of a path, a row of a path and the invisible anchor that tells the mascot where it was
// painted. Colours come from the application style sheet (by `kitRole`) and the palette.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <optional>
#include <string>

#include "settings/app_palette.h"

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace tovimar {

class ShellIconMemoryCache;

// Adds an entry to `menu`: the label translated, the item id as its objectName, and the menu icon
// of `icon_id` (none when it is empty). Gives the new entry.
QAction* popup_menu_item(QMenu& menu, const std::string& label, const std::string& item_id,
                         const std::string& icon_id);

// `popup_menu_item` whose icon is the one of the item id.
QAction* popup_menu_item_with_icon(QMenu& menu, const std::string& label,
                                   const std::string& item_id);

// A full-width heading row 28 px high: the already translated text at 11 px, weight 600, in the
// palette's `faint`.
QLabel* render_section_heading(const QString& text, QWidget* parent = nullptr);

// `font` drawing every letter upper case. Headings use it instead of upper-casing their text, so
// the text stays the translation and turns with a language change.
QFont upper_case(QFont font);

// A 16 by 16 px icon: the path's shell icon when `icons` already holds it, else the folder or
// the generic file icon. Never waits for the shell.
QLabel* path_icon_element(const std::string& path, bool is_folder,
                          const ShellIconMemoryCache& icons, QWidget* parent = nullptr);

// The same icon's pixels at `px` (no cache: the folder or file icon) for views that paint.
QPixmap path_icon_pixmap(const std::string& path, bool is_folder, const ShellIconMemoryCache* icons,
                         int px = 16);

// A full-width row 24 px high: the icon of `text` (a path or a display name), then the text at
// 12.5 px, clipped when too long.
QWidget* path_row_element(const std::string& text, bool is_folder,
                          const ShellIconMemoryCache& icons, QWidget* parent = nullptr);

// A column title without box: the already translated title at 11.5 px weight 500 in `colour`,
// one line.
QLabel* plain_header_cell(const QString& title, PaletteToken colour, QWidget* parent = nullptr);

// A column title of a table header: the plain title with padding 8 px left and right; `width`
// fixes its width, none lets it grow and shrink from zero.
QLabel* column_header_cell(const QString& title, std::optional<int> width, bool at_right_end,
                           PaletteToken colour, QWidget* parent = nullptr);

// An invisible element that records its painted bounds under `key` each time it is painted.
QWidget* anchor_probe(const std::string& key, QWidget* parent = nullptr);

}  // namespace tovimar
